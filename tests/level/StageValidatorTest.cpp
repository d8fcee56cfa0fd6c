/*
 * Spoils a sound fixture stage in one way at a time and checks that validation reports an issue
 * with the right field path and wording. Validate collects the issues and Describe prints them
 * when an expectation fails. Geometry mistakes are checked without navigation. Reachability is
 * checked first against a fake walkable area with a known cut, then against a mesh built from the
 * stage itself. The last test covers missions, which need their stages in a set order.
 */
#include "game/level/StageFile.h"
#include "game/level/StageGeneration.h"
#include "game/level/StageNavigation.h"
#include "game/level/StageValidator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace hb {
namespace {

StageTemplate TinyStage() {
  StageTemplate stage = LoadStageTemplate(std::filesystem::path(HUSHBLADE_FIXTURES_DIR) / "tiny_stage.json");
  RegenerateStage(stage);
  return stage;
}

// The tiny stage's one guard set.
GuardSetData& Guards(StageTemplate& stage) { return *stage.Sets<GuardSetData>().at(0); }

// Passes a fixed file name that the issues are expected to carry back. Tests that look for
// unreachable points supply a walkability; the others leave it null.
std::vector<ValidationIssue> Validate(const StageTemplate& stage, const StageWalkability* walkability = nullptr) {
  std::vector<ValidationIssue> issues;
  ValidateStage(stage, "tiny_stage.json", issues, walkability);
  return issues;
}

std::string Describe(const std::vector<ValidationIssue>& issues) {
  std::string text;
  for (const ValidationIssue& issue : issues) text += issue.Text() + "\n";
  return text;
}

// The baseline for the other tests: if the unspoiled stage already had issues, they could not be
// put down to the change under test.
TEST(StageValidator, AcceptsASoundTemplate) {
  const std::vector<ValidationIssue> issues = Validate(TinyStage());
  EXPECT_TRUE(issues.empty()) << Describe(issues);
}

// Each case gets a fresh stage, so changes do not pile up. The path must match exactly and the
// problem text in part. Further issues are tolerated, since one change can break several rules at
// once.
TEST(StageValidator, ReportsEachMistakeAtItsField) {
  struct Case {
    const char* what;
    std::function<void(StageTemplate&)> spoil;
    const char* path;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"two spawn points", [](StageTemplate& s) { Guards(s).patrolPoints[1].isSpawnPoint = true; },
       "guardSets[0].patrolPoints", "expected exactly one spawn point (isSpawnPoint), found 2"},
      {"no spawn point", [](StageTemplate& s) { Guards(s).patrolPoints[0].isSpawnPoint = false; },
       "guardSets[0].patrolPoints", "found 0"},
      {"no patrol points", [](StageTemplate& s) { Guards(s).patrolPoints.clear(); }, "guardSets[0].patrolPoints",
       "expected at least one patrol point"},
      {"a point inside a wall",
       [](StageTemplate& s) {
         // Local to the guard set, which stands at (-4, 0, 10), so the point lands at (3, 0, 8) in
         // the stage, inside the first wall.
         Guards(s).patrolPoints[1].localPosition = {7, 0, -2};
       },
       "guardSets[0].patrolPoints[1].position", "inside environment.walls[0]"},
      {"a point in the water",
       [](StageTemplate& s) {
         Guards(s).patrolPoints[1].localPosition = {30, 0, 0};
       },
       "guardSets[0].patrolPoints[1].position", "off every platform"},
      {"a point in the tree line",
       [](StageTemplate& s) {
         // Lands at (-7.5, 0, 10) in the stage. Point 0 is also the spawn point, so it is moved
         // rather than removed.
         Guards(s).patrolPoints[0].localPosition = {-3.5f, 0, 0};
       },
       "guardSets[0].patrolPoints[0].position", "inside environment.treeSetup.colliders"},
      {"a stop point without sweeps", [](StageTemplate& s) { Guards(s).patrolPoints[1].turns = 0; },
       "guardSets[0].patrolPoints[1].turns", "expected at least 1 sweep"},
      {"a reversed watch range",
       [](StageTemplate& s) { std::swap(Guards(s).patrolPoints[1].angle1, Guards(s).patrolPoints[1].angle2); },
       "guardSets[0].patrolPoints[1]", "expected angle1 <= angle2"},
      {"a reversed gun arc", [](StageTemplate& s) { s.Sets<MachineGunSetData>()[0]->angle2 = 0; }, "machineGunSets[0]",
       "expected angle1 <= angle2"},
      {"a camera inside a wall",
       [](StageTemplate& s) {
         // A camera's position is not relative to a set, so x and z name the same spot in the wall
         // directly.
         s.Sets<SecurityCameraData>()[0]->position = {3, 2.5f, 8};
       },
       "securityCameras[0].position", "inside environment.walls[0]"},
      {"the girl inside a wall",
       [](StageTemplate& s) {
         s.environment.girl->position = {-3, 0, 17};
       },
       "environment.girl.position", "inside environment.walls[1]"},
      {"a sword behind a movable wall",
       [](StageTemplate& s) {
         s.environment.weaponPlacements[0] = {4, 0, 15};
       },
       "environment.weaponPlacements[0]", "inside environment.moveableWalls[0]"},
      {"the end off the end platform",
       [](StageTemplate& s) {
         s.environment.end.position = {0, 0, 3};
       },
       "environment.end.position", "expected a place on the end platform"},
      {"the start not the lowest platform",
       [](StageTemplate& s) { std::swap(s.startPlatformIndex, s.endPlatformIndex); }, "startPlatformIndex",
       "expected the platform with the lowest z (0)"},
      {"the exit blocked",
       [](StageTemplate& s) {
         // The fixture has walls 0 and 1, so the appended one is reported as walls[2].
         s.environment.walls.push_back({GroundRect{1, 23, 4, 1}, 2.5f});
       },
       "endPlatformIndex", "blocked by environment.walls[2]"},
      {"a start platform too narrow for the gap",
       [](StageTemplate& s) {
         s.environment.platforms[0].rect.width = 6;
         // In these tests a change to a platform's rectangle is followed by regeneration, so that
         // the data derived from it matches the new size. Added walls and moved markers go
         // without.
         RegenerateStage(s);
       },
       "environment.platforms[0].width", "to hold the bridge gap"},
  };
  for (const Case& c : cases) {
    StageTemplate stage = TinyStage();
    c.spoil(stage);
    const std::vector<ValidationIssue> issues = Validate(stage);
    const bool found = std::any_of(issues.begin(), issues.end(), [&](const ValidationIssue& issue) {
      return issue.path == c.path && issue.problem.find(c.problem) != std::string::npos &&
             issue.file == "tiny_stage.json";
    });
    EXPECT_TRUE(found) << c.what << ": got\n" << Describe(issues);
  }
}

// A walkable area that is one rectangle, with a hole the guard cannot reach.
class FakeWalkability : public StageWalkability {
 public:
  bool IsOnMesh(const Vector3& p) const override { return p.x > -7 && p.x < 7; }
  bool IsReachable(const Vector3& from, const Vector3& to) const override {
    // Either end beyond x = 3 breaks the way, even if both are beyond it. A point at x = 4 is
    // therefore on the mesh but unreachable, while x = 3 itself still counts as reachable.
    return IsOnMesh(from) && IsOnMesh(to) && !(from.x > 3 || to.x > 3);
  }
};

// Checks the issues by index, so the guard's point has to be reported before the girl. The exact
// count of two also shows that no other point is objected to.
TEST(StageValidator, WithNavigationChecksPointsOnTheMeshAndTheWayThrough) {
  StageTemplate stage = TinyStage();
  const FakeWalkability walkability;
  std::vector<ValidationIssue> issues = Validate(stage, &walkability);
  // Point 1 stands at x = 4: on the mesh but cut off from the exit; so is the girl at x = 4.
  ASSERT_EQ(issues.size(), 2u) << Describe(issues);
  EXPECT_EQ(issues[0].path, "guardSets[0].patrolPoints[1].position");
  EXPECT_NE(issues[0].problem.find("cut off"), std::string::npos);
  EXPECT_EQ(issues[1].path, "environment.girl.position");
  EXPECT_NE(issues[1].problem.find("cut off"), std::string::npos);

  stage.environment.platforms[1].rect.x = 4;  // the exit at x = 4 is unreachable now
  RegenerateStage(stage);
  // Moves the end along with its platform, so that the exit itself is what lies beyond the cut.
  stage.environment.end.position.x = 4;
  issues = Validate(stage, &walkability);
  EXPECT_TRUE(std::any_of(issues.begin(), issues.end(), [](const ValidationIssue& i) {
    return i.path == "endPlatformIndex" && i.problem.find("found no complete path") != std::string::npos;
  })) << Describe(issues);
}

// Comparing the outcome with cutOff tests both directions. At x = -2 none of the three may be
// reported as cut off; x = 5 is still on the fake mesh but past its cut, so all three must be.
TEST(StageValidator, WithNavigationTheGirlMerchantAndSkinMustBeWithinReach) {
  struct Case {
    float x;
    bool cutOff;
  };
  // The fake cuts off everything beyond x = 3.
  for (const Case c : {Case{-2, false}, Case{5, true}}) {
    StageTemplate stage = TinyStage();
    stage.environment.girl = GirlData{{c.x, 0, 4}};
    stage.environment.merchant = MarkerData{{c.x, 0, 3}};
    stage.environment.skinModel = MarkerData{{c.x, 0, 2}};
    const FakeWalkability walkability;
    const std::vector<ValidationIssue> issues = Validate(stage, &walkability);
    for (const char* path :
         {"environment.girl.position", "environment.merchant.position", "environment.skinModel.position"}) {
      const bool reported = std::any_of(issues.begin(), issues.end(), [&](const ValidationIssue& i) {
        return i.path == path && i.problem.find("cut off") != std::string::npos;
      });
      EXPECT_EQ(reported, c.cutOff) << path << " at x = " << c.x << "\n" << Describe(issues);
    }
  }
}

TEST(StageValidator, OnTheRealNavigationMeshAWallAcrossTheStageCutsTheWay) {
  StageTemplate stage = TinyStage();
  {
    // The inner scope lets the second mesh below use the same name. A mesh is built from the stage
    // as it is at that moment, so the added wall needs a new one.
    const StageNavMesh mesh(stage);
    ASSERT_TRUE(mesh.Built());
    const std::vector<ValidationIssue> issues = Validate(stage, &mesh);
    EXPECT_TRUE(issues.empty()) << Describe(issues);
    // The guard's route goes round the crate between its points.
    EXPECT_GT(mesh.PathCorners(Guards(stage).PointPosition(0), {4, 0, 7}).size(), 2u);
  }
  // As wide as the 16-unit start platform, so the wall leaves no gap at either side to walk round.
  stage.environment.walls.push_back({GroundRect{0, 12.5f, 16, 1}, 2.5f});
  const StageNavMesh mesh(stage);
  const std::vector<ValidationIssue> issues = Validate(stage, &mesh);
  EXPECT_TRUE(std::any_of(issues.begin(), issues.end(), [](const ValidationIssue& i) {
    return i.path == "endPlatformIndex" && i.problem.find("found no complete path") != std::string::npos;
  })) << Describe(issues);
  EXPECT_TRUE(std::any_of(issues.begin(), issues.end(), [](const ValidationIssue& i) {
    return i.path == "guardSets[0].patrolPoints[0].position" && i.problem.find("cut off") != std::string::npos;
  })) << Describe(issues);
}

// The girl's presence is what makes a stage a rescue stage, so resetting her gives the plain one.
// The first design is sound. The second has the order reversed and breaks two rules, a girl too
// early and none at the end. The third names a missing stage but ends properly, which adds one
// more and makes three.
TEST(MissionValidator, EveryDesignEndsWithTheGirlAndOnlyThere) {
  StageTemplate rescue = TinyStage();
  StageTemplate plain = TinyStage();
  plain.name = "plain";
  plain.environment.girl.reset();
  const std::map<std::string, const StageTemplate*> stages = {{"tiny_stage", &rescue}, {"plain", &plain}};
  MissionDesigns designs;
  designs.levelSetups = {{"good", {"plain", "tiny_stage"}},
                         {"no girl at the end", {"tiny_stage", "plain"}},
                         {"unknown", {"nowhere", "tiny_stage"}}};
  std::vector<ValidationIssue> issues;
  ValidateMissions(designs, stages, "missions.json", issues);
  ASSERT_EQ(issues.size(), 3u) << Describe(issues);
  EXPECT_EQ(issues[0].path, "missions[1].stageSetups[0]");
  EXPECT_NE(issues[0].problem.find("without the girl before the last one"), std::string::npos);
  EXPECT_EQ(issues[1].path, "missions[1].stageSetups[1]");
  EXPECT_NE(issues[1].problem.find("a rescue stage with the girl"), std::string::npos);
  EXPECT_EQ(issues[2].path, "missions[2].stageSetups[0]");
  EXPECT_NE(issues[2].problem.find("\"nowhere\""), std::string::npos);
}

}  // namespace
}  // namespace hb
