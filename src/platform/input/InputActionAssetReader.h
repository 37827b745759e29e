#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quillon::platform {

class InputActionAsset;
class InputActionMap;

// Reads an input action asset from its JSON description: each map with its actions, then its
// bindings (a composite's parts go to the composite's action), then the control schemes.
// Entries that are not objects are skipped; a binding that names no action of its map is
// skipped with a warning.
class InputActionAssetReader {
public:
    InputActionAssetReader() = delete;
    // Null, with the reason logged and put in *why, for text that is not one JSON object (bad
    // syntax, nesting deeper than the JSON reader allows, text after the object).
    static std::unique_ptr<InputActionAsset> Read(std::string_view json, std::string* why = nullptr);

private:
    static void ReadActions(const nlohmann::ordered_json& map, InputActionMap& into);
    static void ReadBindings(const nlohmann::ordered_json& map, InputActionMap& into);
    static void ReadControlSchemes(const nlohmann::ordered_json& doc, InputActionAsset& into);
};

}  // namespace quillon::platform
