#pragma once

// Helpers that look at built models the way the renderer and the animator see
// them: world-space vertices, part placements and a fingerprint of a tree.

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace hb::test {

// Every drawn vertex of an entity tree in world space (active entities only).
inline std::vector<Vector3> WorldVertices(const Entity& root) {
  std::vector<Vector3> out;
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren(renderers);
  for (const MeshRenderer* renderer : renderers) {
    if (!renderer->mesh) continue;
    const Matrix4 toWorld = renderer->GetTransform().LocalToWorld();
    for (const Vector3& p : renderer->mesh->positions) out.emplace_back(toWorld * Vector4(p, 1));
  }
  return out;
}

inline float LowestY(const Entity& root) {
  float lowest = std::numeric_limits<float>::max();
  for (const Vector3& p : WorldVertices(root)) lowest = std::min(lowest, p.y);
  return lowest;
}

// The local placement of every descendant, in tree order.
struct Placement {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

inline void CollectPlacements(const Entity& entity, std::vector<Placement>& out) {
  for (const auto& child : entity.Children()) {
    const Transform& t = child->GetTransform();
    out.push_back({t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
    CollectPlacements(*child, out);
  }
}

// How far the tree's parts are from `rest`: the largest offset (metres),
// rotation (degrees) or scale change (x 1 metre) of any part.
inline float Deviation(const std::vector<Placement>& rest, const std::vector<Placement>& now) {
  float worst = 0;
  for (size_t i = 0; i < std::min(rest.size(), now.size()); ++i) {
    worst = std::max(worst, glm::length(now[i].position - rest[i].position));
    const float dot = std::min(1.0f, std::abs(glm::dot(now[i].rotation, rest[i].rotation)));
    worst = std::max(worst, 2 * std::acos(dot) * Math::kRad2Deg / 100.0f);
    worst = std::max(worst, glm::length(now[i].scale - rest[i].scale));
  }
  return worst;
}

// Names, placements and mesh contents of a tree, as text: equal text means
// an identical model.
inline void Fingerprint(const Entity& entity, std::string& out, int depth = 0) {
  const Transform& t = entity.GetTransform();
  out +=
      fmt::format("{}{} {} p({:.4f},{:.4f},{:.4f}) r({:.4f},{:.4f},{:.4f},{:.4f}) s({:.4f},{:.4f},{:.4f})",
                  std::string(static_cast<size_t>(depth), ' '), entity.Name(), entity.ActiveSelf(), t.LocalPosition().x,
                  t.LocalPosition().y, t.LocalPosition().z, t.LocalRotation().w, t.LocalRotation().x,
                  t.LocalRotation().y, t.LocalRotation().z, t.LocalScale().x, t.LocalScale().y, t.LocalScale().z);
  if (const auto* renderer = entity.GetComponent<MeshRenderer>(); renderer != nullptr && renderer->mesh) {
    const Mesh& mesh = *renderer->mesh;
    double sum = 0;
    for (size_t i = 0; i < mesh.positions.size(); ++i)
      sum += glm::dot(mesh.positions[i], Vector3(1, 3, 7)) * static_cast<double>(i % 13 + 1) +
             glm::dot(mesh.colors[i], Vector4(1, 2, 3, 4));
    out += fmt::format(" mesh {} {}v {}i {:.5f}", mesh.name, mesh.positions.size(), mesh.indices.size(), sum);
  }
  out += '\n';
  for (const auto& child : entity.Children()) Fingerprint(*child, out, depth + 1);
}

inline std::string Fingerprint(const Entity& entity) {
  std::string out;
  Fingerprint(entity, out);
  return out;
}

}  // namespace hb::test
