#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

#include <memory>

namespace hb {

// Paths of a figure's parts below its root (the entity the builder was given,
// which also carries the Animator). The root stands at the feet and faces +z;
// every figure (hero, girl, guard) has the same tree, so motions are shared:
//
//   Rig                    whole-figure motion (falls, sitting, carrying)
//     Body                 pivot at the hips; the torso
//       Head               pivot at the neck
//       ArmL, ArmR         pivot at the shoulders, hanging down
//         ArmR/HandWeapon  what the right hand holds (sword, gun)
//         ArmR/ThrowPoint  the right hand: thrown weapons start and show here
//       BackWeapon         the sword on the back
//       CarryPoint         where a carried object attaches: it moves with the
//                          body but rests at the feet (holding positions are
//                          measured from the ground under the figure)
//       HitPoint           the chest, where hit effects play
//     LegL, LegR           pivot at the hips, hanging down
namespace FigurePart {
inline constexpr const char* kRig = "Rig";
inline constexpr const char* kBody = "Rig/Body";
inline constexpr const char* kHead = "Rig/Body/Head";
inline constexpr const char* kArmL = "Rig/Body/ArmL";
inline constexpr const char* kArmR = "Rig/Body/ArmR";
inline constexpr const char* kHandWeapon = "Rig/Body/ArmR/HandWeapon";
inline constexpr const char* kThrowPoint = "Rig/Body/ArmR/ThrowPoint";
inline constexpr const char* kBackWeapon = "Rig/Body/BackWeapon";
inline constexpr const char* kCarryPoint = "Rig/Body/CarryPoint";
inline constexpr const char* kHitPoint = "Rig/Body/HitPoint";
inline constexpr const char* kLegL = "Rig/LegL";
inline constexpr const char* kLegR = "Rig/LegR";
}  // namespace FigurePart

// Where a figure's joints sit, in metres. Hip and neck heights are from the
// feet; the others from the hips.
struct FigureProportions {
  float hipHeight = 0.55f;   // hip joints above the feet
  float hipSpread = 0.13f;   // x of each leg's joint
  float shoulderY = 0.44f;   // shoulder joints above the hips
  float shoulderX = 0.30f;   // x of each shoulder joint
  float neckY = 0.50f;       // neck above the hips
  float armLength = 0.42f;   // shoulder to the middle of the hand
  float chestDepth = 0.16f;  // half the torso's depth (the back weapon sits outside it)
};

// One mesh per moving part.
struct FigureMeshes {
  std::shared_ptr<Mesh> body, head, armL, armR, legL, legR;
};

// The parts of a built figure, so game code reaches them without paths. Lives
// on the figure's root.
class FigureModel : public Component {
 public:
  Ref<Entity> rig, body, head, armL, armR, legL, legR;
  Ref<Entity> handWeapon;  // slot: hiding it hides whatever the hand holds
  Ref<Entity> backWeapon;  // slot: hiding it hides the sword on the back
  Ref<Entity> throwPoint;
  Ref<Entity> carryPoint;
  Ref<Entity> hitPoint;

  // Gives every moving part its mesh.
  void SetMeshes(const FigureMeshes& meshes);
};

// Builds the part tree of FigurePart on `root` for `model` (a component on
// `root`), each moving part with an empty renderer (see SetMeshes), and a blob
// shadow under the feet.
void BuildFigureRig(Entity& root, FigureModel& model, const FigureProportions& proportions);

}  // namespace hb
