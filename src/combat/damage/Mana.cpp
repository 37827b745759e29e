/*
 * Holds the mana pool and mirrors it on the globe. Start fills the pool and subscribes to the
 * listed actions, whose cost is then deducted as each one starts. Update adds regeneration, forces
 * the value back between 0 and MaxMana and redraws, so changes made elsewhere settle by the next
 * frame. Upgrade sums are kept apart for Reset to subtract.
 */
#include "combat/damage/Mana.h"

#include <algorithm>

#include "combat/actions/PlayerAction.h"
#include "platform/ui/controls/FillGlobeView.h"
#include "core/StringExt.h"
#include "platform/content/Reflection.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"

namespace quillon {

namespace {
// Changes only the letters A to Z; blanks stay, so an upgrade key with a space in it matches
// nothing.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}
}  // namespace

float Mana::Fraction() const { return MaxMana > 0.0f ? _currentMana / MaxMana : 0.0f; }

void Mana::Refresh() {
    if (ManaView) ManaView->SetValue(Fraction());
}

void Mana::SetCurrentMana(float value) {
    _currentMana = value;
    Refresh();
}

void Mana::Start() {
    _currentMana = MaxMana;
    Refresh();
    for (PlayerAction* action : Actions) {
        if (!action) continue;
        // The handler captures this, so the subscription is stored in Disposables to tie it to the
        // component.
        Disposables().Add(action->OnStart.Subscribe([this](PlayerAction& started) { OnStartHandler(started); }));
    }
}

// The action has already started, so a shortage cannot refuse it: 2 mana less a cost of 5 is
// logged as an error and set to 0.
void Mana::OnStartHandler(const PlayerAction& action) {
    _currentMana -= action.ManaCost();
    if (_currentMana < 0.0f) {
        platform::Log::Error("Player Activated ability without the needed mana");
        _currentMana = 0.0f;
    }
    Refresh();
}

// std::clamp needs a lower bound no greater than the upper one, hence the inner max for a negative
// MaxMana. The globe catches up in Update.
void Mana::Fill(float value) { _currentMana = std::clamp(_currentMana + value, 0.0f, std::max(MaxMana, 0.0f)); }

void Mana::HandleDrop(const DropArgs& args) {
    if (StringExt::LowerWithoutBlanks(args.Identifier) != "mana") return;
    Fill(args.Value);
}

void Mana::Update() {
    if (_regen) _currentMana += ManaRegen * platform::Time::DeltaTime();
    _currentMana = std::min(_currentMana, MaxMana);
    _currentMana = std::max(_currentMana, 0.0f);
    Refresh();
}

void Mana::Upgrade(const std::string& upgrade, float value) {
    const std::string key = Lower(upgrade);
    if (key == "regen") {
        ManaRegen += value;
        _regenUpgrade += value;
    } else if (key == "max") {
        // Raising the maximum does not refill: 4 of 10 mana becomes 4 of 15.
        MaxMana += value;
        _maxUpgrade += value;
    }
}

void Mana::Reset() {
    ManaRegen -= _regenUpgrade;
    MaxMana -= _maxUpgrade;
    _regenUpgrade = 0.0f;
    _maxUpgrade = 0.0f;
    // The lower maximum may be under the current mana: 14 of 15 becomes 10 of 10 once an upgrade
    // of 5 is taken back.
    _currentMana = std::min(_currentMana, MaxMana);
    Refresh();
}

void Mana::Reflect(platform::Reflection<Mana>& r) {
    r.Field("ManaView", &Mana::ManaView)
        .Field("Actions", &Mana::Actions)
        .Field("MaxMana", &Mana::MaxMana)
        .Field("ManaRegen", &Mana::ManaRegen)
        .Field("_regen", &Mana::_regen)
        .Method("Fill", &Mana::Fill)
        .Method("StopRegen", &Mana::StopRegen)
        .Method("ContinueRegen", &Mana::ContinueRegen);
}

}  // namespace quillon
