/*
 * Turns the JSON text of an input action asset into an InputActionAsset in one pass from the top
 * down. The text is parsed first, and failure there is the only case that gives no asset at all.
 * Each map then gets its actions before its bindings, because a binding finds its action by
 * looking it up in the map. Control schemes hang off the document itself and come last. Missing or
 * mistyped fields fall back to an empty string, false or an empty list, so a sparse description
 * still loads.
 */
#include "platform/input/InputActionAssetReader.h"

#include <string>
#include <utility>

#include "platform/input/InputAction.h"
#include "platform/input/InputTypes.h"
#include "platform/log/Log.h"
#include "platform/storage/Json.h"

namespace quillon::platform {

namespace {

using json = JsonValue;

// A missing key and a value of another type both give an empty string, so callers can't tell them
// apart from a field that is really empty.
std::string Text(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Flag(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

// The pointer leads into the given object, so it holds only while the parsed document lives; Read
// keeps that document until all the readers are done.
const json* List(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

std::unique_ptr<InputActionAsset> InputActionAssetReader::Read(std::string_view source, std::string* why) {
    JsonError error;
    const std::optional<json> parsed = Json::Parse(source, &error);
    if (!parsed || !parsed->is_object()) {
        // A parsed value here means valid JSON of the wrong kind, such as an array; the parser's
        // error only has something to say when parsing itself failed.
        const std::string reason = parsed ? "it is not a JSON object" : error.ToString();
        if (why) *why = reason;
        Log::Error("Input actions: the description cannot be read (" + reason +
                   "); no actions are made from it. Fix the description's JSON.");
        return nullptr;
    }
    const json& doc = *parsed;
    auto asset = std::make_unique<InputActionAsset>(Text(doc, "name"));
    if (const json* maps = List(doc, "maps")) {
        for (const json& m : *maps) {
            if (!m.is_object()) continue;
            InputActionMap& map = asset->AddActionMap(Text(m, "name"));
            map.id_ = Text(m, "id");
            ReadActions(m, map);
            ReadBindings(m, map);
        }
    }
    ReadControlSchemes(doc, *asset);
    return asset;
}

void InputActionAssetReader::ReadActions(const json& m, InputActionMap& map) {
    const json* actions = List(m, "actions");
    if (!actions) return;
    for (const json& a : *actions) {
        if (!a.is_object()) continue;
        const std::string typeText = Text(a, "type");
        // Value is the fallback: absent or unknown type text ends up here, as "Value" itself does.
        // Case doesn't matter, so "button" gives Button.
        InputActionType type = InputActionType::Value;
        if (EqualsNoCase(typeText, "Button")) type = InputActionType::Button;
        if (EqualsNoCase(typeText, "PassThrough")) type = InputActionType::PassThrough;
        InputAction& action = map.AddAction(Text(a, "name"), type, "", Text(a, "interactions"), Text(a, "processors"),
                                            Text(a, "expectedControlType"));
        action.id_ = Text(a, "id");
        action.initialStateCheck_ = Flag(a, "initialStateCheck");
    }
}

void InputActionAssetReader::ReadBindings(const json& m, InputActionMap& map) {
    const json* bindings = List(m, "bindings");
    if (!bindings) return;
    // Points at an action of this map. No actions are added during this loop, so the pointer stays
    // good from one binding to the next.
    InputAction* lastComposite = nullptr;
    for (const json& b : *bindings) {
        if (!b.is_object()) continue;
        InputBinding binding;
        binding.Name = Text(b, "name");
        binding.Id = Text(b, "id");
        binding.Path = Text(b, "path");
        binding.Interactions = Text(b, "interactions");
        binding.Processors = Text(b, "processors");
        binding.Groups = Text(b, "groups");
        binding.Action = Text(b, "action");
        binding.IsComposite = Flag(b, "isComposite");
        binding.IsPartOfComposite = Flag(b, "isPartOfComposite");
        InputAction* target = map.FindAction(binding.Action);
        // A part whose Action finds nothing joins the last composite that found its action, so
        // array order matters. With a composite on "Move" followed by two such parts, all three
        // bindings land on "Move", in that order.
        if (binding.IsPartOfComposite && !target) target = lastComposite;
        if (!target) {
            Log::Warning("Input actions: binding \"" + binding.Path + "\" names no action of map \"" + map.name_ + "\"");
            continue;
        }
        if (binding.IsComposite) lastComposite = target;
        // The binding is moved away here, so the lookup, the flags and the warning text must all
        // be used above.
        target->bindings_.push_back(std::move(binding));
    }
}

void InputActionAssetReader::ReadControlSchemes(const json& doc, InputActionAsset& asset) {
    const json* schemes = List(doc, "controlSchemes");
    if (!schemes) return;
    for (const json& s : *schemes) {
        if (!s.is_object()) continue;
        InputControlScheme scheme;
        scheme.Name = Text(s, "name");
        scheme.BindingGroup = Text(s, "bindingGroup");
        // A scheme without a device list is still added, with no device requirements.
        if (const json* devices = List(s, "devices")) {
            for (const json& d : *devices) {
                if (!d.is_object()) continue;
                scheme.DeviceRequirements.push_back({Text(d, "devicePath"), Flag(d, "isOptional"), Flag(d, "isOR")});
            }
        }
        asset.schemes_.push_back(std::move(scheme));
    }
}

}  // namespace quillon::platform
