#pragma once

#include <cstdint>
#include <string_view>

#include "platform/object/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace quillon::platform {

// Position, rotation and scale of a game object, relative to its parent. Every object has one.
// World values are worked out from the parent chain when asked.
//
// Change tracking, for caches of world poses: every change of a transform's local position,
// rotation or scale, or of its parent, stamps it with a new value of one engine-wide counter
// (`ChangeEpoch`), which only grows. `Version` is that stamp; `WorldVersion` is the largest stamp
// along the parent chain, so it grows whenever this transform or any ancestor changes, or the object
// is moved under another parent. An unchanged `ChangeEpoch` means no transform changed at all.
// `LocalToWorldMatrix` keeps the last matrix it worked out and reuses it while `WorldVersion` is
// unchanged.
class Transform final : public Component {
    QUILLON_COMPONENT(Transform)

public:
    Transform() : version_(++changeEpoch_) {}
    // A copy is a new transform: it takes the local values and a fresh stamp.
    Transform(const Transform& other)
        : Component(other),
          localPosition_(other.localPosition_),
          localRotation_(other.localRotation_),
          localScale_(other.localScale_),
          version_(++changeEpoch_) {}

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Touch();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }

    static std::uint64_t ChangeEpoch() { return changeEpoch_; }
    std::uint64_t Version() const { return version_; }
    std::uint64_t WorldVersion() const;
    Vector3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const;  // degrees
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    enum class Space { World, Self };
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));

    Transform* Parent() const;
    // worldPositionStays keeps the world position, rotation and scale; false keeps the local ones.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'; inactive ones included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* parent) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

private:
    void Touch() { version_ = ++changeEpoch_; }

    inline static std::uint64_t changeEpoch_ = 0;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    std::uint64_t version_;
    // The last world matrix, good while the world version is `worldStamp_`; `worldEpoch_` is the
    // change epoch it was last found good at (nothing moved since: no walk up the parents).
    mutable Matrix4x4 world_{1.0f};
    mutable std::uint64_t worldStamp_ = 0;
    mutable std::uint64_t worldEpoch_ = 0;
};

}  // namespace quillon::platform
