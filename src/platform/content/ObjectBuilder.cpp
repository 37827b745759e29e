/*
 * Turns JSON object descriptions into live GameObject trees in two passes. Read checks the keys,
 * applies the object's own values, attaches its components and then recurses into its children,
 * while the ContentReader collects references to other objects as pending entries. Resolve looks
 * those entries up by path, so it must run after Read has finished for all roots. The reader also
 * tracks the current place in the document, pushed and popped around each member so that an error
 * can name where it happened.
 */
#include "platform/content/ObjectBuilder.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/LayerMask.h"
#include "platform/object/LayerSettings.h"
#include "platform/object/Transform.h"
#include "platform/content/ComponentFields.h"
#include "platform/content/ContentValue.h"

namespace quillon::platform {
namespace {

// Read rejects a key that is absent from this list, so a new object member needs an entry here as
// well as code that reads it.
constexpr std::string_view OBJECT_MEMBERS[] = {"name",  "tag",   "layer",      "active",  "position",
                                               "rotation", "scale", "components", "children"};

}  // namespace

// A "name" that is not a string gives the fallback too, just like a missing one.
std::string ObjectBuilder::NameOf(const JsonValue& description, const std::string& fallback) {
    if (description.is_object()) {
        auto it = description.find("name");
        if (it != description.end() && it->is_string()) return it->get<std::string>();
    }
    return fallback;
}

// The object's own values are read into locals first, so a bad one among them returns false with
// `go` unchanged. Components and children are built as they are read, so a failure there leaves
// `go` partly filled.
bool ObjectBuilder::Read(const JsonValue& d, GameObject& go) {
    if (!d.is_object()) return reader_.Fail("expected an object description");
    for (auto it = d.begin(); it != d.end(); ++it) {
        if (std::find(std::begin(OBJECT_MEMBERS), std::end(OBJECT_MEMBERS), it.key()) == std::end(OBJECT_MEMBERS)) {
            reader_.PushMember(it.key());
            reader_.Fail("unknown member '" + it.key() + "' of an object");
            reader_.Pop();
            return false;
        }
    }
    // Reads one optional member. An absent key counts as success and leaves `value` alone, which
    // is why the locals below start from the object's current state.
    auto member = [&](const char* name, auto& value) {
        auto it = d.find(name);
        if (it == d.end()) return true;
        reader_.PushMember(name);
        const bool ok = ContentRead(*it, value, reader_);
        reader_.Pop();
        return ok;
    };
    std::string name = go.Name();
    std::string tag = go.Tag();
    int layer = go.Layer();
    bool active = true;
    Vector3 position = go.GetTransform()->LocalPosition();
    Quaternion rotation = go.GetTransform()->LocalRotation();
    Vector3 scale = go.GetTransform()->LocalScale();
    // A layer may be given by name or by number. A string goes through NameToLayer, where a
    // negative result means no such layer; anything else, including an absent key, goes through
    // `member`.
    if (auto it = d.find("layer"); it != d.end() && it->is_string()) {
        reader_.PushMember("layer");
        layer = LayerMask::NameToLayer(it->get<std::string>());
        if (layer < 0) {
            return reader_.Fail("unknown layer '" + it->get<std::string>() + "' (layers are named in assets/" +
                                std::string(LayerSettings::PATH) + ".json)");
        }
        reader_.Pop();
    } else if (!member("layer", layer)) {
        return false;
    }
    if (!member("name", name) || !member("tag", tag) || !member("active", active) ||
        !member("position", position) || !member("rotation", rotation) || !member("scale", scale)) {
        return false;
    }
    go.SetName(name);
    go.SetTag(tag);
    go.SetLayer(layer);
    // Hidden before its components exist, so that nothing of it wakes up.
    if (!active) go.SetActive(false);
    go.GetTransform()->SetLocalPosition(position);
    go.GetTransform()->SetLocalRotation(rotation);
    go.GetTransform()->SetLocalScale(scale);

    // Components come before children, so an object has its whole component list by the time its
    // first child is created.
    if (auto it = d.find("components"); it != d.end()) {
        reader_.PushMember("components");
        if (!it->is_array()) return reader_.Fail("expected an array of components");
        for (std::size_t i = 0; i < it->size(); ++i) {
            reader_.PushIndex(i);
            if (!ReadComponent((*it)[i], go)) return false;
            reader_.Pop();
        }
        reader_.Pop();
    }
    if (auto it = d.find("children"); it != d.end()) {
        reader_.PushMember("children");
        if (!it->is_array()) return reader_.Fail("expected an array of children");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const JsonValue& child = (*it)[i];
            reader_.PushIndex(i);
            // Unlike the top object, whose caller has already named it, a child must carry a
            // "name" because it is created here.
            if (!child.is_object() || !child.contains("name")) return reader_.Fail("a child needs a \"name\"");
            GameObject* made = go.CreateChild(NameOf(child, "GameObject"));
            if (!Read(child, *made)) return false;
            reader_.Pop();
        }
        reader_.Pop();
    }
    return true;
}

// Checks the type name, creates the component, sets its enabled flag, attaches it to `go` and only
// then reads its fields.
bool ObjectBuilder::ReadComponent(const JsonValue& d, GameObject& go) {
    if (!d.is_object()) return reader_.Fail("expected a component object");
    auto typeIt = d.find("type");
    if (typeIt == d.end() || !typeIt->is_string()) {
        reader_.PushMember("type");
        reader_.Fail("missing component type");
        reader_.Pop();
        return false;
    }
    const std::string typeName = typeIt->get<std::string>();
    reader_.PushMember("type");
    ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        reader_.Fail("unknown component type '" + typeName + "'");
        return false;
    }
    // Read already sets the object's existing transform from its own members, so a Transform
    // listed as a component is refused.
    if (typeName == "Transform") {
        reader_.Fail("the transform is given by \"position\", \"rotation\" and \"scale\"");
        return false;
    }
    if (!type->Create) {
        reader_.Fail("component type '" + typeName + "' cannot be created");
        return false;
    }
    reader_.Pop();
    std::unique_ptr<Component> made = type->Create();
    Component* component = made.get();
    // Applied before AddComponent, so the component joins the object with its flag already in
    // place. Only a Behaviour has the flag; on other components the key is an error.
    if (auto en = d.find("enabled"); en != d.end()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        reader_.PushMember("enabled");
        if (!behaviour) return reader_.Fail(typeName + " has no enabled flag");
        if (!en->is_boolean()) return reader_.Fail("expected true or false");
        behaviour->SetEnabled(en->get<bool>());
        reader_.Pop();
    }
    go.AddComponent(std::move(made));
    // A type without a field table accepts just "type" and "enabled"; the first other key fails
    // the component.
    const ContentFieldTable* fields = ComponentFields::Find(*type);
    if (!fields) {
        for (auto it = d.begin(); it != d.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            reader_.PushMember(it.key());
            return reader_.Fail("unknown field '" + it.key() + "' of " + typeName);
        }
        return true;
    }
    // The owner is set only while this component's fields are read. The result is kept in `ok` so
    // that the owner is cleared on failure as well.
    reader_.SetOwner(component, fields->TypeSize);
    // The void pointer has to be made from a Component*, because the accessors built by Reflection
    // cast it back to Component before going down to the concrete type.
    const bool ok = fields->ReadObject(static_cast<void*>(component), d, reader_, {"type", "enabled"});
    reader_.SetOwner(nullptr, 0);
    return ok;
}

// Splits the path at its first slash: "/Door/Hinge" gives the root name "Door" and the rest
// "Hinge" for Transform::Find. When several roots share the name, one without the rest is passed
// over and the next is tried. Null roots are skipped.
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots) {
        if (!root || root->Name() != first) continue;
        if (rest.empty()) return root;
        if (Transform* t = root->GetTransform()->Find(rest)) return t->GetGameObject();
    }
    return nullptr;
}

// Stops at the first reference that fails; those before it stay assigned.
bool ObjectBuilder::Resolve(const std::vector<GameObject*>& roots) {
    // The list is taken out of the reader and cleared up front, so no entry is left pending for a
    // later call, even after a failure.
    auto pending = std::move(reader_.Pending());
    reader_.Pending().clear();
    for (PendingReference& ref : pending) {
        GameObject* target = FindByPath(roots, ref.Path);
        // Reported at the place stored with the reference, since the reader has long moved on from
        // it.
        if (!target) return reader_.FailAt(ref.Where, "no object at '" + ref.Path + "'");
        // Assign returns an error text, and an empty one means success.
        std::string error = ref.Assign(*target, ref.ComponentType);
        if (!error.empty()) return reader_.FailAt(ref.Where, error);
    }
    return true;
}

}  // namespace quillon::platform
