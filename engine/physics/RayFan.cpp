#include "engine/physics/RayFan.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace hb {
namespace {

// How far a candidate's bounds are widened (units): far above the rounding of
// a hit point, which lies on its shape within a few millionths of a unit.
constexpr float kCullPadding = 1e-3f;

// Whether a ray from 0 along one axis (direction component `d`, its inverse
// `inverse`) stays between `low` and `high` for some part of [enter, exit].
bool ClipAxis(float d, float inverse, float low, float high, float& enter, float& exit) {
  if (d == 0) return low <= 0 && high >= 0;
  float t1 = low * inverse;
  float t2 = high * inverse;
  if (t1 > t2) std::swap(t1, t2);
  enter = std::max(enter, t1);
  exit = std::min(exit, t2);
  return enter <= exit;
}

}  // namespace

void RayFan::Gather(const Vector3& origin, float reach, LayerMask mask) {
  origin_ = origin;
  reach_ = reach;
  mask_ = mask;
  candidates_.clear();
  PhysicsWorld* world = PhysicsWorld::Current();
  // An endless or broken ray is left to Physics::Raycast, which knows what it answers.
  gathered_ = world != nullptr && reach >= 0 && std::isfinite(reach) && std::isfinite(origin.x + origin.y + origin.z);
  if (!gathered_) return;
  // A level ray stays at the origin's height: only shapes spanning it can be met.
  const Vector3 half(reach + kCullPadding, 0, reach + kCullPadding);
  world->ForEachSolidIn({origin - half, origin + half}, mask, [&](const WorldShape& shape, const Aabb& bounds) {
    if (origin.y < bounds.min.y || origin.y > bounds.max.y) return;
    Candidate& c = candidates_.emplace_back();
    c.shape = shape;
    c.lowX = bounds.min.x - kCullPadding - origin.x;
    c.lowZ = bounds.min.z - kCullPadding - origin.z;
    c.highX = bounds.max.x + kCullPadding - origin.x;
    c.highZ = bounds.max.z + kCullPadding - origin.z;
    const float outsideX = std::max({c.lowX, -c.highX, 0.0f});
    const float outsideZ = std::max({c.lowZ, -c.highZ, 0.0f});
    c.distance = std::sqrt(outsideX * outsideX + outsideZ * outsideZ);
  });
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
}

bool RayFan::Cast(const Vector3& direction, Hit& hit) const {
  const float length = glm::length(direction);
  if (!gathered_ || direction.y != 0 || !(length > 0) || !std::isfinite(length)) {
    RaycastHit full;
    if (!Physics::Raycast(origin_, direction, full, reach_, mask_)) return false;
    hit = {full.point, full.distance};
    return true;
  }
  const Vector3 unit = direction / length;
  const float inverseX = unit.x != 0 ? 1 / unit.x : 0;
  const float inverseZ = unit.z != 0 ? 1 / unit.z : 0;
  // The nearest of the shapes the ray crosses, each tested as the grid's walk
  // tests it: the nearest distance is the same whatever order finds it.
  float nearest = reach_;
  bool found = false;
  for (const Candidate& c : candidates_) {
    if (c.distance > nearest) break;  // this one and the rest lie beyond the nearest hit
    float enter = 0, exit = nearest;
    if (!ClipAxis(unit.x, inverseX, c.lowX, c.highX, enter, exit) ||
        !ClipAxis(unit.z, inverseZ, c.lowZ, c.highZ, enter, exit))
      continue;
    RayContact contact;
    if (RayShape(origin_, unit, nearest, c.shape, contact) && (!found || contact.distance < nearest)) {
      nearest = contact.distance;
      found = true;
    }
  }
  if (found) hit = {origin_ + unit * nearest, nearest};
  return found;
}

}  // namespace hb
