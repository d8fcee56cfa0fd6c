/*
 * Converts between local and world placement by going up the parent chain, which the owning entity
 * holds. Setters store local values and raise version_; world matrices are rebuilt on demand, when
 * a version or a parent's stamp no longer matches.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Entity.h"

#include <glm/gtc/matrix_transform.hpp>

namespace hb {

Transform* Transform::Parent() const {
  Entity* parent = owner_.Parent();
  return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  owner_.SetParent(parent != nullptr ? &parent->GetEntity() : nullptr, keepWorld);
}

int Transform::ChildCount() const { return static_cast<int>(owner_.Children().size()); }

Transform* Transform::GetChild(int index) const { return &owner_.Children().at(index)->GetTransform(); }

Transform* Transform::Find(std::string_view path) const {
  Entity* found = owner_.FindChild(path);
  return found != nullptr ? &found->GetTransform() : nullptr;
}

Matrix4 Transform::LocalMatrix() const {
  // A point is scaled first, then rotated, then moved: with scale 2, no rotation and position
  // (5,0,0), the point (1,0,0) lands at (7,0,0).
  Matrix4 m = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

namespace {

// Stamps of recomputed world matrices; transforms live on the main thread.
std::uint64_t worldStamps = 0;

}  // namespace

const Matrix4& Transform::WorldMatrix() const {
  const Transform* parent = Parent();
  std::uint64_t parentStamp = 0;
  if (parent != nullptr) {
    // The parent is refreshed first, since its stamp is current only after that.
    parent->WorldMatrix();
    parentStamp = parent->worldStamp_;
  }
  // If a parent's stamp goes from 10 to 11, a child that kept 10 rebuilds although its own version
  // is unchanged. Stamps start at 1 and are not shared between transforms, so a new parent or
  // becoming a root (stamp 0) is noticed too.
  if (worldVersion_ != version_ || parentStamp_ != parentStamp) {
    worldMatrix_ = parent != nullptr ? parent->worldMatrix_ * LocalMatrix() : LocalMatrix();
    worldVersion_ = version_;
    parentStamp_ = parentStamp;
    worldStamp_ = ++worldStamps;
  }
  return worldMatrix_;
}

Matrix4 Transform::LocalToWorld() const { return WorldMatrix(); }

Vector3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
  const Transform* parent = Parent();
  localPosition_ = parent != nullptr ? parent->InverseTransformPoint(position) : position;
  ++version_;
}

Quaternion Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent != nullptr ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
  const Transform* parent = Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up.
  localRotation_ = glm::normalize(parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation);
  ++version_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// Multiplies scales per axis and ignores rotation: 2 under 3 gives 6, but a rotated child of an
// unevenly scaled parent gets an approximation.
Vector3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent != nullptr ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(const Vector3& worldPoint) { SetRotation(Math::LookRotation(worldPoint - Position(), kUp)); }

// The fourth component 1 makes the translation apply, as a point needs; TransformDirection uses
// the rotation alone.
Vector3 Transform::TransformPoint(const Vector3& local) const { return Vector3(WorldMatrix() * Vector4(local, 1)); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(WorldToLocal() * Vector4(world, 1));
}

}  // namespace hb
