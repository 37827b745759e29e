#pragma once

#include <memory>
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
    // Null, with the reason logged, for text that is not a JSON object.
    static std::unique_ptr<InputActionAsset> Read(std::string_view json);

private:
    static void ReadActions(const nlohmann::json& map, InputActionMap& into);
    static void ReadBindings(const nlohmann::json& map, InputActionMap& into);
    static void ReadControlSchemes(const nlohmann::json& doc, InputActionAsset& into);
};

}  // namespace quillon::platform
