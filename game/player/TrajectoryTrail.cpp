/*
 * Draws a fading ribbon behind a moving entity. While emitting, Update records where the two end
 * nodes are, drops points older than lifeTime and rebuilds the whole mesh from the rest, oldest
 * first. The mesh sits on an entity of its own, made in OnEnable and destroyed in OnDisable, so
 * the ribbon does not move along with its emitter. Once emission stops the remaining points run
 * out, after which autoDestruct removes the emitter as well.
 */
#include "game/player/TrajectoryTrail.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace hb {
namespace {

// Where age fraction `e` falls among `count` evenly spaced gradient keys: the
// two neighbouring keys and the blend between them.
struct GradientBlend {
  int lower = 0;
  int upper = 0;
  float t = 0;
};

// With 3 keys, e = 0.25 gives x = 0.5: keys 0 and 1, half blended. An e beyond 1 ends on the last
// key.
GradientBlend Blend(float e, int count) {
  const float x = e * static_cast<float>(count - 1);
  GradientBlend blend;
  blend.lower = static_cast<int>(std::floor(x));
  blend.upper = static_cast<int>(std::ceil(x));
  // The upper key is at least key 1, so age 0 blends from key 0 towards key 1.
  if (blend.upper < 1)
    blend.upper = 1;
  else if (blend.upper > count - 1)
    blend.upper = count - 1;
  // Equal keys mean x hit one exactly; t stays 0 and the division by zero is avoided.
  if (blend.lower != blend.upper)
    blend.t = Math::Clamp01((x - static_cast<float>(blend.lower)) / static_cast<float>(blend.upper - blend.lower));
  // Needed for a single key, where the upper key was just raised to 1, and for ages past the end.
  const auto key = [count](int index) { return index < 0 ? 0 : (index > count - 1 ? count - 1 : index); };
  blend.lower = key(blend.lower);
  blend.upper = key(blend.upper);
  return blend;
}

// Without its node an edge of the ribbon follows the emitter itself.
Vector3 PositionOf(const Ref<Entity>& node, const Vector3& fallback) {
  return node ? node->GetTransform().Position() : fallback;
}

}  // namespace

void TrajectoryTrail::OnEnable() {
  points.clear();
  lastPosition = GetTransform().Position();
  Entity& trail = GetEntity().GetScene().CreateEntity("Trail");
  trailMesh = std::make_shared<Mesh>(GetEntity().Name() + "TrailMesh");
  trail.AddComponent<MeshRenderer>(trailMesh, material);
  trailObject = &trail;
  minVertexDistanceSqr = minVertexDistance * minVertexDistance;
}

void TrajectoryTrail::OnDisable() {
  if (trailObject) Destroy(*trailObject);
  trailObject.Reset();
}

void TrajectoryTrail::Update() {
  // Waits for the points to run out, so the ribbon fades fully before its emitter goes.
  if (!emit && points.empty() && autoDestruct) {
    if (trailObject) Destroy(*trailObject);
    Destroy(GetEntity());
    return;
  }
  if (Camera::Main() == nullptr) return;

  const double now = Time::GameTime();
  if (emit) RecordPoint(now);
  RemoveExpiredPoints(now);
  RebuildMesh(now);
}

void TrajectoryTrail::RecordPoint(double now) {
  const Vector3 position = GetTransform().Position();
  const Vector3 moved = position - lastPosition;
  Point point{now, PositionOf(endPoint0, position), PositionOf(endPoint1, position)};
  // A new point is added only after enough movement. Until then the newest one is moved and its
  // time renewed, which keeps the ribbon's head on the nodes and stops it from expiring while the
  // emitter rests.
  if (glm::dot(moved, moved) > minVertexDistanceSqr) {
    points.push_back(point);
    lastPosition = position;
  } else if (!points.empty()) {
    points.back() = point;
  }
}

void TrajectoryTrail::RemoveExpiredPoints(double now) {
  std::erase_if(points, [&](const Point& point) { return now - point.timeCreated > lifeTime; });
}

void TrajectoryTrail::RebuildMesh(double now) {
  if (!trailMesh) return;
  Mesh& mesh = *trailMesh;
  const size_t n = points.size();
  // A single point is no ribbon: leaving the last one drawn would freeze it in the air.
  if (n < 2) {
    if (!mesh.positions.empty()) {
      mesh.Clear();
      mesh.MarkChanged();
    }
    return;
  }

  mesh.Clear();
  const int colorCount = static_cast<int>(colors.size());
  const int sizeCount = static_cast<int>(sizes.size());
  for (size_t k = 0; k < n; ++k) {
    const Point& point = points[k];
    const float age = static_cast<float>(now - point.timeCreated);
    // A zero lifetime counts as fully aged instead of dividing by zero.
    const float e = lifeTime > 0 ? age / lifeTime : 1;

    Vector4 color;
    if (colorCount > 0) {
      const GradientBlend b = Blend(e, colorCount);
      color = glm::mix(colors[static_cast<size_t>(b.lower)], colors[static_cast<size_t>(b.upper)], b.t);
    } else {
      // Without a gradient the ribbon fades from opaque white to nothing, all four channels
      // together.
      color = Vector4(1 - Math::Clamp01(e));
    }
    float size = 0;
    if (sizeCount > 0) {
      const GradientBlend b = Blend(e, sizeCount);
      size = Math::Lerp(sizes[static_cast<size_t>(b.lower)], sizes[static_cast<size_t>(b.upper)], b.t);
    }

    const Vector3 edge = point.position1 - point.position0;
    // The size is extra width as a fraction of the edge: an edge 2 long with size 0.5 gains 0.5 at
    // each end and becomes 3.
    mesh.positions.push_back(point.position0 - edge * size * 0.5f);
    mesh.positions.push_back(point.position1 + edge * size * 0.5f);
    mesh.colors.push_back(color);
    mesh.colors.push_back(color);
    // Runs from 0 at the oldest point and stays below 1: four points give 0, 0.25, 0.5 and 0.75.
    const float u = static_cast<float>(k) / static_cast<float>(n);
    mesh.uvs.emplace_back(u, 0);
    mesh.uvs.emplace_back(u, 1);
    if (k >= 1) {
      const auto i = static_cast<uint32_t>(2 * k);
      // Two triangles join this pair of vertices to the previous one; for k = 1 they are 0, 1, 2
      // and 3, 2, 1, both wound the same way.
      mesh.indices.insert(mesh.indices.end(), {i - 2, i - 1, i, i + 1, i, i - 1});
    }
  }
  mesh.MarkChanged();
}

}  // namespace hb
