/*
 * Turns the JSON input description into an action collection and hands out its map, actions and
 * control schemes. ReadDescription supplies the text, the constructor parses it and looks up the
 * map and both actions, and SetCallbacks links the actions' events to one receiver at a time. The
 * ids of those links are kept so that the next SetCallbacks call can undo them.
 */
#include "combat/movement/GlimmerholdInputs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/content/Resources.h"
#include "platform/log/Log.h"

namespace quillon {

std::string GlimmerholdInputs::ReadDescription() {
    const std::string path = DescriptionFile();
    std::ifstream in(path);
    if (!in) {
        platform::Log::Error("Input description '" + path +
                             "' cannot be read; the game has no input bindings. Check the content folder.");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string GlimmerholdInputs::DescriptionFile() {
    return (platform::Resources::ContentRoot() / DESCRIPTION_PATH).string();
}

GlimmerholdInputs::GlimmerholdInputs(std::string_view description, std::string_view origin) {
    std::string why;
    asset = platform::InputActionAsset::FromJson(description, &why);
    if (!asset) {
        throw std::runtime_error(std::string(origin) + " cannot be read as an input action collection (" + why + ")");
    }
    m_Ingame = asset->FindActionMap("Ingame", true);
    m_Ingame_Move = m_Ingame->FindAction("Move", true);
    m_Ingame_PickUpgrade = m_Ingame->FindAction("PickUpgrade", true);
}

GlimmerholdInputs::~GlimmerholdInputs() = default;

// Replaces the receiver: the old listeners are removed first, then the new one is added. A null
// receiver only removes.
void GlimmerholdInputs::IngameActions::SetCallbacks(IIngameActions* receiver) const {
    GlimmerholdInputs& w = *m_Wrapper;
    platform::InputAction* actions[] = {w.m_Ingame_Move, w.m_Ingame_PickUpgrade};
    if (w.m_IngameActionsCallbackInterface) {
        std::size_t next = 0;
        for (platform::InputAction* action : actions) {
            for (auto* ev : {&action->Started, &action->Performed, &action->Canceled}) {
                // Ids carry no event of their own, so this walk has to match the order in which
                // they were added: three for Move, then three for PickUpgrade. Index 3, for
                // example, is PickUpgrade's Started.
                if (next < w.callbackIds_.size()) ev->Remove(w.callbackIds_[next++]);
            }
        }
        w.callbackIds_.clear();
    }
    w.m_IngameActionsCallbackInterface = receiver;
    if (!receiver) return;
    for (int i = 0; i < 2; ++i) {
        for (auto* ev : {&actions[i]->Started, &actions[i]->Performed, &actions[i]->Canceled}) {
            if (i == 0) {
                // The listener holds a raw pointer, so the receiver has to stay alive until
                // SetCallbacks replaces it.
                w.callbackIds_.push_back(ev->Add([receiver](const auto& c) { receiver->OnMove(c); }));
            } else {
                w.callbackIds_.push_back(ev->Add([receiver](const auto& c) { receiver->OnPickUpgrade(c); }));
            }
        }
    }
}

// The index is looked up once and cached. If it is still -1, the cast gives a huge number and at()
// throws std::out_of_range.
const platform::InputControlScheme& GlimmerholdInputs::KeyboardScheme() {
    if (m_KeyboardSchemeIndex == -1) m_KeyboardSchemeIndex = asset->FindControlSchemeIndex("Keyboard");
    return asset->ControlSchemes().at(static_cast<std::size_t>(m_KeyboardSchemeIndex));
}

const platform::InputControlScheme& GlimmerholdInputs::GamepadScheme() {
    if (m_GamepadSchemeIndex == -1) m_GamepadSchemeIndex = asset->FindControlSchemeIndex("Gamepad");
    return asset->ControlSchemes().at(static_cast<std::size_t>(m_GamepadSchemeIndex));
}

}  // namespace quillon
