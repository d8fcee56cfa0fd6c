#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace hb {

class Entity;

// Placement of an entity: local position, rotation and scale relative to the
// parent, with world getters and setters. World values are computed from the
// parent chain on demand; the world matrix is kept between queries and
// recomputed only when this transform or an ancestor has changed.
class Transform {
 public:
  explicit Transform(Entity& owner) : owner_(owner) {}

  Entity& GetEntity() const { return owner_; }
  Transform* Parent() const;
  // Makes this a child of `parent` (nullptr: a root). With keepWorld the world
  // placement stays as it was; otherwise the local values are kept.
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const;
  Transform* GetChild(int index) const;
  // Descendant by a '/'-separated path of names, or nullptr.
  Transform* Find(std::string_view path) const;

  const Vector3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    ++version_;
  }
  const Quaternion& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = glm::normalize(rotation);
    ++version_;
  }
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    ++version_;
  }
  Vector3 LocalEulerAngles() const { return Math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = Math::FromEuler(degrees);
    ++version_;
  }

  Vector3 Position() const;
  void SetPosition(const Vector3& position);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 EulerAngles() const { return Math::ToEuler(Rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::FromEuler(degrees)); }
  Vector3 LossyScale() const;
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  Vector3 Forward() const { return Rotation() * kForward; }
  Vector3 Right() const { return Rotation() * kRight; }
  Vector3 Up() const { return Rotation() * kUp; }
  // Turns the forward axis toward a world point, keeping world up.
  void LookAt(const Vector3& worldPoint);
  void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }

  Matrix4 LocalMatrix() const;
  Matrix4 LocalToWorld() const;
  Matrix4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

  // Grows with every change of the local placement and of the parent. Equal
  // versions of a transform and all its ancestors mean an unchanged world
  // placement: the physics world skips re-reading colliders that did not move.
  std::uint64_t Version() const { return version_; }

 private:
  friend class Entity;  // counts a change of parent

  // Brings worldMatrix_ up to date with this transform and its ancestors.
  const Matrix4& WorldMatrix() const;

  Entity& owner_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  std::uint64_t version_ = 0;

  // The kept world matrix, the version of this transform it was made at and
  // the stamp of the parent's matrix it was made from. Each recomputation
  // takes a new stamp from one counter, so a child sees any change above it.
  mutable Matrix4 worldMatrix_{1};
  mutable std::uint64_t worldVersion_ = ~std::uint64_t{0};
  mutable std::uint64_t parentStamp_ = 0;
  mutable std::uint64_t worldStamp_ = 0;
};

}  // namespace hb
