#pragma once

#include "game/level/MissionDesigns.h"
#include "game/level/StageTemplate.h"

#include <map>
#include <string>
#include <vector>

namespace hb {

// One problem found by the validator: the file, the JSON path of the field and
// what is wrong with it.
struct ValidationIssue {
  std::string file;
  std::string path;
  std::string problem;

  std::string Text() const;
};

// Answers the walkability questions of the validator (a navigation mesh built
// from the template's platforms and obstacles).
class StageWalkability {
 public:
  virtual ~StageWalkability() = default;
  // Whether a guard standing at `point` is on the walkable surface.
  virtual bool IsOnMesh(const Vector3& point) const = 0;
  // Whether a complete path leads from `from` to `to`.
  virtual bool IsReachable(const Vector3& from, const Vector3& to) const = 0;
};

// Clearance kept between a patrol point and any wall: about a guard's radius.
inline constexpr float kAgentClearance = 0.3f;

// Checks one stage template and appends every problem it finds: platform
// indices and which platforms carry the bridge gaps, one spawn point per guard
// set and sane watch ranges, everything standing on a platform and outside the
// walls and the generated tree and border walls, the way in and out kept clear.
// With `walkability`, also every patrol point on the navigation mesh and the end
// platform reachable from the start platform and from every patrol point.
void ValidateStage(const StageTemplate& stage, const std::string& file, std::vector<ValidationIssue>& issues,
                   const StageWalkability* walkability = nullptr);

// Checks the bridge: its end walls generated and spanning the deck.
void ValidateBridge(const BridgeTemplate& bridge, const std::string& file, std::vector<ValidationIssue>& issues);

// Checks the mission designs against the templates: every name known, the last
// stage of every design a rescue stage with the girl, no girl anywhere else.
void ValidateMissions(const MissionDesigns& designs, const std::map<std::string, const StageTemplate*>& stages,
                      const std::string& file, std::vector<ValidationIssue>& issues);

// The spot where the hero steps onto a stage (the start platform's back edge)
// and the one where he leaves it (the end platform's front edge).
Vector3 StageEntryPoint(const StageTemplate& stage);
Vector3 StageExitPoint(const StageTemplate& stage);

}  // namespace hb
