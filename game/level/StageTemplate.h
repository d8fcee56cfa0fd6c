#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// Plain data of a stage template as stored in assets/stages/<name>.json
// (docs/stage-format.md). Every position is in template coordinates: the
// template is authored around the origin and the level builder shifts it into
// its place along the stage axis. Units are world units, angles degrees, times
// seconds. Yaws are headings about +y: 0 faces +z, 90 faces +x.

namespace hb {

// An axis-aligned footprint lying on the ground: centre (x, z), full width along
// x and full length along z.
struct GroundRect {
  float x = 0;
  float z = 0;
  float width = 1;
  float length = 1;

  float Left() const { return x - width * 0.5f; }
  float Right() const { return x + width * 0.5f; }
  float Bottom() const { return z - length * 0.5f; }
  float Top() const { return z + length * 0.5f; }
  bool Contains(float px, float pz, float inset = 0) const {
    return px >= Left() + inset && px <= Right() - inset && pz >= Bottom() + inset && pz <= Top() - inset;
  }
};

// A generated box volume (border wall, tree wall, bridge end wall).
struct BoxData {
  std::string name;
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
};

// A walkable island platform: its top lies at y = 0.
struct PlatformData {
  GroundRect rect;
  // Generated: the invisible walls outside its open edges ("BorderCollider").
  std::vector<BoxData> borderColliders;
};

// A floor inlay lying on a platform (a path, a paved yard); themed with the
// profile's floor material.
struct FloorData {
  GroundRect rect;
};

// A solid wall standing on the ground. Tall walls hide the hero; low walls only
// block walking (see docs/stage-format.md for the height that separates them).
struct WallData {
  GroundRect rect;
  float height = 2.5f;
};

inline constexpr float kLowWallMaxHeight = 1.2f;

// A bush: a trigger volume tagged "Bush" the hero hides in.
struct BushData {
  GroundRect rect;
};

// A wall the hero picks up and sets down elsewhere (tag "MoveableWall").
struct MoveableWallData {
  Vector3 position{0, 0, 0};  // x and z; it stands at height posY
  float yaw = 0;
  Vector3 size{2, 2, 0.4f};
  // Its local pose in the hero's arms and its height when set down.
  Vector3 holdingPosition{0, 1, 0.8f};
  Vector3 holdingEulers{0, 0, 0};
  float posY = 0;
};

// A door panel hanging on a hinge joint.
struct DoorData {
  Vector3 position{0, 0, 0};  // centre of the panel's bottom edge
  float yaw = 0;
  Vector3 size{2, 2.4f, 0.2f};
  Vector3 hingeAnchor{0, 0, 0};  // template coordinates
  Vector3 hingeAxis{0, 1, 0};
  float limitMin = -90;
  float limitMax = 90;
  Vector3 centerOfMass{0, 0, 0};  // in the panel's local space
  float mass = 10;
};

enum class RotatingAxis { X = 0, Y = 1, Z = 2 };

// A spinning decoration (no collider).
struct RotatingObjectData {
  Vector3 position{0, 0, 0};
  Vector3 eulers{0, 0, 0};
  Vector3 size{1, 1, 1};
  std::string shape = "box";  // "box" or "cylinder"
  RotatingAxis axis = RotatingAxis::Y;
  bool clockwise = true;
  float rotationSpeed = 90;  // degrees per second
};

// A point marker with a heading (merchant, skin-model avatar, end marker).
struct MarkerData {
  Vector3 position{0, 0, 0};
  float yaw = 0;
};

// The tied-up girl of a rescue stage (tag "Girl").
struct GirlData {
  Vector3 position{0, 0, 0};  // x and z; she sits at height posY
  float yaw = 0;
  Vector3 holdingPosition{0, 1, 0.6f};
  Vector3 holdingEulers{0, 90, 0};
  float posY = 0;
};

struct StageCamData {
  Vector3 position{0, 60, -30};
  Vector3 eulers{60, 0, 0};
};

struct TreeData {
  std::string name;  // "Tree00", "Tree01", ..., "Tree10", ...
  float x = 0;
  float z = 0;
  int mesh = 0;  // index into the tree shapes
};

// The tree generator of an environment and what it generated.
struct TreeSetupData {
  float minD = 2;                  // largest spacing between neighbouring trees
  float platformBorder = 0.6f;     // how far inside a platform's edge the tree line runs
  std::vector<TreeData> trees;     // generated
  std::vector<BoxData> colliders;  // generated ("TreeCollider")
};

struct EnvironmentData {
  int treeMeshIndex = 0;
  StageCamData stageCam;
  std::vector<PlatformData> platforms;
  std::vector<FloorData> floors;
  std::vector<WallData> walls;
  std::vector<BushData> bushes;
  std::vector<MoveableWallData> moveableWalls;
  std::vector<DoorData> doors;
  std::vector<RotatingObjectData> rotatingObjects;
  MarkerData end;
  std::optional<GirlData> girl;
  std::optional<MarkerData> merchant;
  std::optional<MarkerData> skinModel;
  std::vector<Vector3> weaponPlacements;  // sword pickups
  TreeSetupData treeSetup;
};

// One stop or walk-through point of a guard's route.
struct PatrolPointData {
  Vector3 localPosition{0, 0, 0};  // relative to its guard set
  bool isSpawnPoint = false;
  bool isStopPoint = false;
  bool isClockwiseFirst = false;  // first sweep towards increasing yaw
  float interval = 0;             // pause between sweeps
  int turns = 0;                  // sweeps before walking on
  float angle1 = 0;               // watch range, world yaws
  float angle2 = 0;
};

struct GuardSetData {
  static constexpr std::string_view kFileKey = "guardSets";

  Vector3 position{0, 0, 0};
  float guardYaw = 0;  // the preview guard's rotation: the spawned guard's start facing
  std::vector<PatrolPointData> patrolPoints;

  Vector3 PointPosition(size_t index) const { return position + patrolPoints[index].localPosition; }
};

struct MachineGunSetData {
  static constexpr std::string_view kFileKey = "machineGunSets";

  Vector3 position{0, 0, 0};
  float angle1 = 0;
  float angle2 = 0;
  bool clockwiseFirst = true;

  float StartingRotation() const { return (angle1 + angle2) * 0.5f; }
  float RotationArc() const { return angle2 - angle1; }
};

struct SecurityCameraData {
  static constexpr std::string_view kFileKey = "securityCameras";

  Vector3 position{0, 2.5f, 0};
  Vector3 localScale{1, 1, 1};
  float heading = 0;  // the set's own yaw; the sweep range is relative to it
  float angle1 = -45;
  float angle2 = 45;
  bool clockwiseFirst = true;
  float rotationSpeed = 30;
  float rotationSpeedAlert = 60;
};

// One watcher set of a stage, its kind told by its type. The types stand in
// the order a stage places its watchers: machine guns, guards, cameras. Each
// kind is a list of its own in the file, under its type's kFileKey.
using WatcherSet = std::variant<MachineGunSetData, GuardSetData, SecurityCameraData>;

// The sets of type Set (const or not) among `sets`, in order.
template <typename Set, typename List>
std::vector<Set*> SetsOfKind(List& sets) {
  std::vector<Set*> found;
  for (auto& set : sets)
    if (Set* one = std::get_if<std::remove_const_t<Set>>(&set)) found.push_back(one);
  return found;
}

// A stage template: its environment, its watchers and which platforms the hero
// arrives on and leaves from.
struct StageTemplate {
  static constexpr int kVersion = 1;

  std::string name;
  EnvironmentData environment;
  // Kept in the order of WatcherSet's types, each kind's sets in file order.
  std::vector<WatcherSet> watcherSets;
  int startPlatformIndex = 0;
  int endPlatformIndex = 0;

  const PlatformData& StartPlatform() const { return environment.platforms.at(startPlatformIndex); }
  // The rectangle around all the platforms (a stage has at least one).
  GroundRect PlatformBounds() const {
    const GroundRect& first = environment.platforms.front().rect;
    float minX = first.Left(), maxX = first.Right(), minZ = first.Bottom(), maxZ = first.Top();
    for (const PlatformData& p : environment.platforms) {
      minX = std::min(minX, p.rect.Left());
      maxX = std::max(maxX, p.rect.Right());
      minZ = std::min(minZ, p.rect.Bottom());
      maxZ = std::max(maxZ, p.rect.Top());
    }
    return {(minX + maxX) * 0.5f, (minZ + maxZ) * 0.5f, maxX - minX, maxZ - minZ};
  }
  const PlatformData& EndPlatform() const { return environment.platforms.at(endPlatformIndex); }
  bool HasGirl() const { return environment.girl.has_value(); }

  // The sets of one kind, in file order.
  template <typename Set>
  std::vector<const Set*> Sets() const {
    return SetsOfKind<const Set>(watcherSets);
  }
  template <typename Set>
  std::vector<Set*> Sets() {
    return SetsOfKind<Set>(watcherSets);
  }
  // Adds `set` after the sets of its kind and of the kinds before it.
  void AddWatcherSet(WatcherSet set) {
    const auto later = [&set](const WatcherSet& other) { return other.index() > set.index(); };
    watcherSets.insert(std::find_if(watcherSets.begin(), watcherSets.end(), later), std::move(set));
  }
};

// The bridge between two stages: a plank deck of `length` along z and `width`
// along x, centred on its origin, with side rails and a trigger volume.
struct BridgeTemplate {
  static constexpr int kVersion = 1;

  std::string name;
  float length = 10;
  float width = 2.5f;
  float expandAmount = 2;              // extra width while its end walls are made
  float wallThickness = 1;             // thickness of the end walls
  std::vector<BoxData> sideColliders;  // the rails, bridge-local
  BoxData trigger;                     // bridge-local
  std::optional<BoxData> colliderS;    // generated end walls, bridge-local
  std::optional<BoxData> colliderN;
};

}  // namespace hb
