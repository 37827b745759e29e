/*
 * Turns scene descriptions under the content root into scenes registered with SceneManager.
 * RegisterBuildScenes names the layers, reads the build list and hands each listed path to
 * RegisterScene, which parses the file and builds its objects once as throwaway templates to check
 * it. The parsed JSON then lives on in the callback given to SceneManager, where BuildRoots goes
 * over it again to make the real objects. Problems are reported through ContentReader under the
 * file's content-relative name.
 */
#include "platform/content/SceneLoader.h"

#include "platform/object/LayerSettings.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/content/Resources.h"

namespace quillon::platform {
namespace {

// Opens `file` but names it `shown` in reports. An unreadable file and a parse error are both
// logged here, so callers only test for an empty result.
std::optional<JsonValue> ReadJson(const std::filesystem::path& file, const std::string& shown) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ContentReader::Report(shown, "", "cannot be read");
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    JsonError error;
    auto json = Json::Parse(buffer.str(), &error);
    if (!json) ContentReader::Report(shown, "", "does not parse: " + error.ToString());
    return json;
}

// Builds the roots of `scene` in the scene being loaded (or as templates, to check the file).
// Returns false with the reader's error on a bad description.
bool BuildRoots(const JsonValue& scene, ContentReader& reader, bool asTemplates,
                std::vector<std::unique_ptr<GameObject>>* templates) {
    if (!scene.is_object()) return reader.Fail("expected an object with \"roots\"");
    // Unknown members are refused before any object is made, so a misspelt "root" fails instead of
    // giving an empty scene.
    for (auto it = scene.begin(); it != scene.end(); ++it) {
        if (it.key() == "roots") continue;
        reader.PushMember(it.key());
        return reader.Fail("unknown member '" + it.key() + "' of a scene");
    }
    auto roots = scene.find("roots");
    // A scene without "roots" is valid and has no objects.
    if (roots == scene.end()) return true;
    reader.PushMember("roots");
    if (!roots->is_array()) return reader.Fail("expected an array of objects");
    reader.SetAllowObjectReferences(true);
    ObjectBuilder builder(reader);
    // Kept in file order and resolved only after the loop, when every root exists, so a root can
    // refer to one listed after it.
    std::vector<GameObject*> made;
    for (std::size_t i = 0; i < roots->size(); ++i) {
        const JsonValue& d = (*roots)[i];
        reader.PushIndex(i);
        const std::string name = ObjectBuilder::NameOf(d, "GameObject");
        GameObject* go;
        if (asTemplates) {
            // The caller's vector owns the template; `made` holds a plain pointer, which stays
            // good when the vector grows because the object itself does not move.
            templates->push_back(GameObject::CreateTemplate(name));
            go = templates->back().get();
        } else {
            go = GameObject::Create(name);
        }
        made.push_back(go);
        if (!builder.Read(d, *go)) return false;
        reader.Pop();
    }
    reader.Pop();
    return builder.Resolve(made);
}

}  // namespace

int SceneLoader::RegisterScene(std::string_view scenePath) {
    const std::string rel(scenePath);
    const std::string shown = "scenes/" + rel + ".json";
    const std::filesystem::path file = Resources::ContentRoot() / "scenes" / (rel + ".json");
    // For "Base/Block1" the name is "Block1" and the path is "scenes/Base/Block1".
    const std::string name = std::filesystem::path(rel).filename().string();
    const std::string path = "scenes/" + rel;
    std::error_code ec;
    // The error_code overload does not throw; a failed lookup counts as a missing file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        ContentReader::Report(shown, "", "no such scene file");
        return -1;
    }
    auto json = ReadJson(file, shown);
    // Stays null when the file does not parse or fails the check. It is shared so that the
    // callback can keep the parsed scene after this function returns, and const so that loading
    // cannot change it.
    std::shared_ptr<const JsonValue> description;
    if (json) {
        // Checked now, so that a bad scene fails when the content is loaded, not mid-game.
        ContentReader reader(shown);
        // Owns the trial objects, which are destroyed at the end of this block whether or not the
        // check passed.
        std::vector<std::unique_ptr<GameObject>> scratch;
        if (BuildRoots(*json, reader, true, &scratch)) {
            description = std::make_shared<const JsonValue>(std::move(*json));
        } else {
            reader.Report();
        }
    }
    return SceneManager::RegisterScene(name, path, [description, shown](Scene) {
        if (!description) return;
        ContentReader reader(shown);
        if (!BuildRoots(*description, reader, false, nullptr)) reader.Report();
    });
}

int SceneLoader::RegisterBuildScenes() {
    // The project's layers are named before any scene or template is read.
    LayerSettings::ReadProjectSettings();
    const std::string shown = "scenes/build.json";
    auto json = ReadJson(Resources::ContentRoot() / "scenes" / "build.json", shown);
    if (!json) return -1;
    ContentReader reader(shown);
    std::vector<std::string> scenes;
    if (!json->is_object() || !json->contains("scenes")) {
        ContentReader::Report(shown, "scenes", "expected {\"scenes\": [scene paths]}");
        return -1;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (it.key() != "scenes") {
            ContentReader::Report(shown, it.key(), "unknown member '" + it.key() + "'");
            return -1;
        }
    }
    reader.PushMember("scenes");
    JsonReader strict(JsonReadMode::Strict);
    if (!JsonRead((*json)["scenes"], scenes, strict)) {
        reader.FailJson(*strict.Error());
        reader.Report();
        return -1;
    }
    // Starts only after the whole list has been read, so a malformed list registers nothing. A
    // missing scene file is logged by RegisterScene and still counts: three entries give 3 even if
    // one file is absent.
    for (const std::string& scene : scenes) RegisterScene(scene);
    return static_cast<int>(scenes.size());
}

}  // namespace quillon::platform
