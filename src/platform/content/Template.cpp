/*
 * Fills Template assets from JSON or from trees made in code, and copies those trees into the
 * scene. Register ties the type to TemplateReader, which builds a tree and hands it to the asset
 * only once every step has succeeded. The Instantiate overloads here check for shutdown and for an
 * empty template, then pass the root on to the overloads that take a GameObject.
 */
#include "platform/content/Template.h"

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/ObjectBuilder.h"

namespace quillon::platform {

Template::~Template() = default;

struct TemplateReader {
    static bool Read(Asset& asset, const JsonValue& file, ContentReader& reader) {
        auto& self = static_cast<Template&>(asset);
        for (auto it = file.begin(); it != file.end(); ++it) {
            if (it.key() == "type" || it.key() == "root") continue;
            reader.PushMember(it.key());
            return reader.Fail("unknown member '" + it.key() + "' of a template");
        }
        auto root = file.find("root");
        if (root == file.end() || !root->is_object()) {
            reader.PushMember("root");
            return reader.Fail("a template needs a \"root\" object");
        }
        reader.SetAllowObjectReferences(true);
        reader.PushMember("root");
        auto made = GameObject::CreateTemplate(ObjectBuilder::NameOf(*root, self.Name()));
        ObjectBuilder builder(reader);
        if (!builder.Read(*root, *made)) return false;
        reader.Pop();
        // Paths inside a template start at its root.
        if (!builder.Resolve({made.get()})) return false;
        // Set last, so a failed read leaves root_ as it was and the half-built tree is freed with
        // `made`.
        self.root_ = std::move(made);
        return true;
    }
};

std::unique_ptr<Template> Template::FromRoot(std::unique_ptr<GameObject> root, std::string name) {
    auto made = std::make_unique<Template>();
    // Must run before the root is moved from below, since an empty `name` falls back to the root's
    // own.
    made->SetName(name.empty() && root ? root->Name() : std::move(name));
    made->root_ = std::move(root);
    return made;
}

void Template::Register() {
    // A function-local static is initialized once, so repeated calls do not register again.
    static const bool done = [] {
        AssetRegistry::Register<Template>();
        AssetRegistry::SetReader("Template", &TemplateReader::Read);
        return true;
    }();
    (void)done;
}

namespace {
// While the engine tears the world down, templates may already be freed: nothing is made.
bool ShuttingDown() {
    // Having no current engine does not count as shutting down.
    const Engine* engine = Engine::Current();
    return engine && engine->IsShuttingDown();
}
}  // namespace

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    // Comes before any use of `original`, which may already be destroyed during shutdown.
    if (ShuttingDown()) return nullptr;
    if (!original.Root()) {
        Log::Error(fmt::format("Cannot instantiate {}: it has no objects", original.ToString()));
        return nullptr;
    }
    return Instantiate(*original.Root(), parent, worldPositionStays);
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (ShuttingDown()) return nullptr;
    if (!original.Root()) {
        Log::Error(fmt::format("Cannot instantiate {}: it has no objects", original.ToString()));
        return nullptr;
    }
    return Instantiate(*original.Root(), position, rotation, parent);
}

}  // namespace quillon::platform
