/*
 * Works out world poses from local values along the game object parent chain, and edits that
 * chain. Setters of world values convert into the parent's space, store only the local value and
 * stamp the change so that cached matrices notice it. Points go through the cached matrix, while
 * rotation and scale are multiplied up the chain on each call. SetParent and SetSiblingIndex move
 * the owning pointer between or within the lists of siblings, which are a parent's children or a
 * scene's roots.
 */
#include "platform/object/Transform.h"

#include "platform/math/QuaternionMath.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneSystem.h"

namespace quillon::platform {

Vector3 Transform::LocalEulerAngles() const { return QuaternionMath::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = QuaternionMath::Euler(degrees);
    Touch();
}

std::uint64_t Transform::WorldVersion() const {
    // Stamps come from one growing counter, so the newest change on the chain is also the largest
    // value. SetParent stamps the moved transform, which raises the result even when the new
    // ancestors have older stamps.
    std::uint64_t v = version_;
    for (const GameObject* go = GetGameObject(); go && go->parent_; go = go->parent_) {
        const Transform* t = go->parent_->GetTransform();
        if (t && t->version_ > v) v = t->version_;
    }
    return v;
}

Transform* Transform::Parent() const {
    GameObject* go = GetGameObject();
    return go && go->parent_ ? go->parent_->GetTransform() : nullptr;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    // The cheap test comes first: if nothing moved anywhere, there is no walk up the parents. The
    // stored epoch starts at 0 while the counter is at least 1 once a transform exists, so a new
    // transform cannot mistake its default matrix for a valid one.
    if (worldEpoch_ == changeEpoch_) return world_;
    const std::uint64_t stamp = WorldVersion();
    if (stamp != worldStamp_) {
        // Applied to a point from right to left: scale, rotate, then move. With scale 2, no
        // rotation and position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0) in the
        // parent.
        Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4x4(1.0f), localScale_);
        Transform* parent = Parent();
        world_ = parent ? parent->LocalToWorldMatrix() * local : local;
        worldStamp_ = stamp;
    }
    // Recorded even when the matrix was kept, so a change elsewhere costs this transform one walk,
    // not one per call.
    worldEpoch_ = changeEpoch_;
    return world_;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const {
    Transform* parent = Parent();
    // The local position is a point in the parent's space, so this transform's own rotation and
    // scale play no part.
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
    Touch();
}

Quaternion Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = parent ? glm::inverse(parent->Rotation()) * world : world;
    Touch();
}

Vector3 Transform::EulerAngles() const { return QuaternionMath::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionMath::Euler(degrees)); }

Vector3 Transform::LossyScale() const {
    Transform* parent = Parent();
    // A product per axis that leaves rotation out. For a child turned 90 degrees about z under a
    // parent scaled (2, 1, 1) it gives (2, 1, 1), although the child's x axis lies along the
    // parent's unscaled y.
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3(0, 0, 1); }
Vector3 Transform::Right() const { return Rotation() * Vector3(1, 0, 0); }
Vector3 Transform::Up() const { return Rotation() * Vector3(0, 1, 0); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.0f));
}
// Rotation only: neither position nor scale enters, so lengths are kept.
Vector3 Transform::TransformDirection(const Vector3& local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // A Self move follows the object's axes but is measured in world units: (0, 0, 1) moves one
    // unit even at scale 5.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion r = QuaternionMath::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World case multiplies on
        // the left. Normalizing keeps rounding errors from building up over many small turns.
        localRotation_ = glm::normalize(localRotation_ * r);
        Touch();
    } else {
        SetRotation(glm::normalize(r * Rotation()));
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - Position();
    // A point at the object's own position gives no direction to normalize, so the rotation is
    // kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(QuaternionMath::LookRotation(glm::normalize(dir), worldUp));
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::ChildCount() const {
    GameObject* go = GetGameObject();
    return go ? static_cast<int>(go->children_.size()) : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* go = GetGameObject();
    if (!go || index < 0 || index >= static_cast<int>(go->children_.size())) return nullptr;
    return go->children_[static_cast<std::size_t>(index)]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        // "Arm/Hand" yields "Arm" and leaves "Hand"; without a slash the part is the whole rest.
        // Empty parts are skipped, so doubled or trailing slashes do no harm.
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        Transform* next = nullptr;
        // Takes the first child with the name and does not come back to try a later one of the
        // same name.
        for (auto& child : current->GetGameObject()->children_) {
            if (child->Name() == part) {
                next = child->GetTransform();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    // An empty path, or one of slashes alone, finds nothing rather than this transform.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* parent) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // an object as its own parent.
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == parent) return true;
    }
    return false;
}

namespace {
// Null for a root, whose siblings are in the scene's root list; callers handle that case
// themselves.
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* go) {
    if (go->Parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->Parent()->Children());
    return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    GameObject* go = GetGameObject();
    auto* list = SiblingList(go);
    if (!list) {
        Scene scene = go->GetScene();
        if (!scene.IsValid()) return 0;
        auto roots = scene.GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), go);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == go) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = GetGameObject();
    std::vector<std::unique_ptr<GameObject>>* list = SiblingList(go);
    if (!list) {
        if (!go->scene_) return;
        list = &go->scene_->Roots;
    }
    auto it = std::find_if(list->begin(), list->end(), [go](auto& p) { return p.get() == go; });
    if (it == list->end()) return;
    // Ownership moves out first, so erase destroys an empty pointer and not the object.
    auto owned = std::move(*it);
    list->erase(it);
    // Clamped to the size after removal, so the index is the final position: in a list of 4, index
    // 10 becomes 3, the last place.
    int clamped = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + clamped, std::move(owned));
    go->TreeChanged();
}

// Far beyond a real list size; the clamp turns it into the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    GameObject* go = GetGameObject();
    while (go && !go->children_.empty()) go->children_.back()->GetTransform()->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // All refusals come before the first change, so a rejected call leaves the hierarchy as it
    // was. After them the order is: record the world pose, move ownership, restore the pose, then
    // update activation.
    GameObject* go = GetGameObject();
    GameObject* newParent = parent ? parent->GetGameObject() : nullptr;
    if (!go || newParent == go->parent_) return;
    // A cycle would make every walk up the parents, such as Root or WorldVersion, run forever.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: an object cannot become a child of itself or of its descendants");
        return;
    }
    if (go->destroying_ || (newParent && newParent->destroying_)) {
        GameObject* dying = go->destroying_ ? go : newParent;
        Log::Error(fmt::format("SetParent: '{}' is being destroyed; the hierarchy cannot change now", dying->Name()));
        return;
    }
    if (newParent && newParent->template_ != go->template_) {
        Log::Error("SetParent: templates and scene objects cannot be mixed");
        return;
    }
    if (go->template_ && !newParent) {
        Log::Error("SetParent: a template child cannot become a root");
        return;
    }
    if (!go->parent_ && !go->scene_) {
        Log::Error("SetParent: a template root is owned by its holder and cannot be moved");
        return;
    }
    // Read before the move, because these values depend on the old parent chain.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    bool wasActive = go->ActiveInHierarchy();
    go->TreeChanged();  // the old parent's tree loses it

    // Holds the object while it is in neither list.
    std::unique_ptr<GameObject> owned;
    if (go->parent_) {
        auto& siblings = go->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [go](auto& p) { return p.get() == go; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = Engine::Current()->Scenes().TakeRoot(go);
    }
    if (newParent) {
        go->parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
        // The whole subtree follows the new parent's scene; an object that becomes a root stays in
        // the scene it was in.
        go->SetSceneRecursive(newParent->scene_);
    } else {
        go->parent_ = nullptr;
        Engine::Current()->Scenes().AddRoot(go->scene_, std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1, 1, 1);
        // Divides out the new parent's scale: world 3 under a parent of 2 gives local 1.5. A zero
        // parent axis gives 0 instead of a division by zero.
        localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    Touch();  // a new parent means a new world pose, whichever values were kept
    go->TreeChanged();
    bool nowActive = go->ActiveInHierarchy();
    // The object's active state in the hierarchy can change with its parent, for example under an
    // inactive one. Templates are not activated or deactivated.
    if (!go->template_ && wasActive != nowActive) {
        if (nowActive) Engine::Current()->ActivateTree(go);
        else Engine::Current()->DeactivateTree(go);
    }
}

}  // namespace quillon::platform
