#pragma once

#include <memory>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/math/MathTypes.h"
#include "platform/content/Asset.h"

namespace quillon::platform {

// A template (prefab): an object tree kept outside every scene, loaded from the resource folders
// like a data asset:
//   content/assets/Views/Popup.json = {"type": "Template", "root": {"name": "Popup", ...}}
// Its components can be asked without instantiating it; Instantiate copies it into the scene,
// with the references inside the tree and its authored listeners pointing at the copy.
class Template final : public Asset {
    QUILLON_ASSET(Template)

public:
    Template() = default;
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
    ~Template() override;

    // The uninstantiated root; null for a template that has none yet.
    GameObject* Root() const { return root_.get(); }

    template <class T>
    T* GetComponent() const {
        return root_ ? root_->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        return root_ ? root_->GetComponentInChildren<T>(includeInactive) : nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        return root_ ? root_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
    }

    // Registers the type and its reader with the asset loader (done by the first load).
    static void Register();
    // A template made in code around a tree from GameObject::CreateTemplate (fixtures, generated views).
    static std::unique_ptr<Template> FromRoot(std::unique_ptr<GameObject> root, std::string name = "");

private:
    friend struct TemplateReader;
    std::unique_ptr<GameObject> root_;
};

// A copy of the template's tree (null, logged, for an empty template).
GameObject* Instantiate(const Template& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The copy's component of type T on its root (the template referred to by that component).
template <class T>
T* InstantiateAs(const Template& original, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}
template <class T>
T* InstantiateAs(const Template& original, const Vector3& position, const Quaternion& rotation,
                 Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original, position, rotation, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

}  // namespace quillon::platform
