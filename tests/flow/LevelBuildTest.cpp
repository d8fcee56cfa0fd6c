/*
 * Builds levels from small fixture stages and compares where everything ends up with positions
 * worked out by hand. Tests that need a running mission call StartGameplay with its number first
 * and then inspect the public lists of the level manager. Those lists hang together by index:
 * section i goes with offset i, environment i and the bridge i + 1 behind it. A change to how
 * sections are aligned therefore also moves the values expected of bridges, pickups and vehicles.
 * The tables for the field of view and the offered skin need no mission start and ask the level
 * manager directly.
 */
#include "engine/animation/Animator.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "flow/FlowFixture.h"
#include "game/level/CameraShakeControl.h"
#include "game/level/EnvironmentSetup.h"
#include "game/level/MoveableObject.h"
#include "game/level/StageLibrary.h"
#include "game/player/GameplayVehicle.h"
#include "game/prefabs/HeroModel.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using test::FixtureContent;
using test::FlowTest;

class LevelBuildTest : public FlowTest {};

// Mission 1 of the fixtures: flow_a (start platform at x 2, its back edge at
// z 0; end platform at x -3, front edge at z 22), flow_b, flow_rescue.
TEST_F(LevelBuildTest, SectionsFollowEachOtherAlignedOnTheirPlatforms) {
  StartGameplay(1);
  const LevelManager& level = Level();
  const std::vector<SectionData>& sections = level.SectionDatas;
  // The count is asserted rather than expected, because the lines below index the list and would
  // read past its end if a section were lacking.
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].sectionType, SectionType::MissionNormal);
  EXPECT_EQ(sections[1].sectionType, SectionType::MissionNormal);
  EXPECT_EQ(sections[2].sectionType, SectionType::MissionRescue);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sections[i].stageNum, i + 1);

  EXPECT_EQ(sections[0].startPoint, Vector3(0, 0, 0));
  // flow_a is shifted so that its start platform (x 2) lands on x 0.
  EXPECT_EQ(level.sectionOffsets[0], Vector3(-2, 0, 0));
  // The end platform at x -3 moves by the same shift of -2 and lands on x -5. Its front edge keeps
  // z 22, since the stage already began at z 0.
  EXPECT_EQ(sections[0].endPoint, Vector3(-5, 0, 22));
  for (size_t k = 0; k + 1 < sections.size(); ++k) {
    // Only z moves on, by one bridge length; x carries over, so each section is lined up with the
    // exit of the one before it.
    const Vector3 expected = sections[k].endPoint + Vector3(0, 0, Bridge());
    EXPECT_EQ(sections[k + 1].startPoint, expected) << "section " << k + 1;
  }
  // flow_b: one platform at x 0, z 8, 16 long; flow_rescue: x 1, z 7, 14 long.
  EXPECT_EQ(level.sectionOffsets[1], Vector3(-5, 0, 28));
  // A bridge is 6 long here: 22 + 6 puts the second start at z 28, and 16 more end it at 44. The
  // third starts at 44 + 6 = 50 and ends at 50 + 14 = 64; its platform at x 1 needs an offset of
  // -6 to land on x -5.
  EXPECT_EQ(sections[1].endPoint, Vector3(-5, 0, 44));
  EXPECT_EQ(level.sectionOffsets[2], Vector3(-6, 0, 50));
  EXPECT_EQ(sections[2].endPoint, Vector3(-5, 0, 64));
  for (size_t s = 0; s < 3; ++s)
    EXPECT_EQ(level.environmentTransfs[s]->GetTransform().Position(), level.sectionOffsets[s]) << "stage " << s + 1;
}

TEST_F(LevelBuildTest, BridgesLieBeforeTheFirstStageAndAfterEveryStage) {
  StartGameplay(1);
  const LevelManager& level = Level();
  ASSERT_EQ(level.levelBridges.size(), level.SectionDatas.size() + 1);
  // A bridge's position is its middle, half a length from the edge it touches: with a length of 6,
  // bridge 0 is centred on z -3 and bridge 1 on 22 + 3 = 25.
  const float half = Bridge() * 0.5f;
  const Vector3 first = level.SectionDatas[0].startPoint;
  EXPECT_EQ(level.levelBridges[0]->Transf().Position(), Vector3(first.x, 0, first.z - half));
  for (size_t i = 0; i < level.SectionDatas.size(); ++i) {
    const Vector3 end = level.SectionDatas[i].endPoint;
    EXPECT_EQ(level.levelBridges[i + 1]->Transf().Position(), Vector3(end.x, 0, end.z + half)) << "bridge " << i + 1;
  }
  // The bridge after a stage ends exactly where the next one starts.
  EXPECT_FLOAT_EQ(level.levelBridges[1]->Transf().Position().z + half, level.SectionDatas[1].startPoint.z);
}

TEST_F(LevelBuildTest, VehiclesDockAtBothEndsAndTheEndGameOneWaitsInTheShowcase) {
  StartGameplay(1);
  const LevelManager& level = Level();
  std::vector<GameplayVehicle*> vehicles;
  // The checks below rely on the order of this search: the vehicle at the start, the one at the
  // end, then the showcase one. A change to that order breaks the indexes even if all three stand
  // correctly.
  level.worldspaceTransf->GetComponentsInChildren(vehicles, true);
  ASSERT_EQ(vehicles.size(), 3u);
  const VehicleTuning& tuning = FixtureContent()->tuning.vehicle;
  EXPECT_EQ(vehicles[0]->GetTransform().Position(), level.SectionDatas.front().startPoint + tuning.offsetStart);
  const Vector3 end = level.lastEndPoint();
  // The start offset is mirrored along z only: added at the way in, subtracted at the way out.
  // Both vehicles thus keep the same distance from their platform edge, on opposite sides.
  EXPECT_EQ(vehicles[1]->GetTransform().Position(),
            Vector3(end.x + tuning.offsetStart.x, end.y + tuning.offsetStart.y, end.z - tuning.offsetStart.z));
  ASSERT_TRUE(Game().EndGameVehicle);
  EXPECT_EQ(Game().EndGameVehicle.Get(), vehicles[2]);
  EXPECT_EQ(vehicles[2]->GetTransform().Position(), Vector3(1000, 0, 1000));
  ASSERT_TRUE(vehicles[2]->waterMR);
  EXPECT_EQ(vehicles[2]->waterMR->material, level.waterMR0->material);
  // The end-of-mission group stands 4 beyond the last end point, on the ground.
  EXPECT_EQ(Game().endgameDancePack->GetTransform().Position(), Vector3(end.x, 0, end.z + 4));
}

TEST_F(LevelBuildTest, SwordPickupsStandOnTheirPlacements) {
  StartGameplay(1);
  // flow_a places one at (3, 0, 3); the stage is shifted by (-2, 0, 0).
  std::vector<Entity*> swords;
  // Pickups are looked for by tag in the whole scene and not just below the stage, so a stray one
  // elsewhere would raise the count too.
  ActiveScene().ForEachEntity([&](Entity& entity) {
    if (entity.CompareTag("Sword")) swords.push_back(&entity);
    return true;
  });
  ASSERT_EQ(swords.size(), 1u);
  EXPECT_EQ(swords[0]->GetTransform().Position(), Vector3(1, 0, 3));
  EXPECT_EQ(swords[0]->Parent(), Level().environmentTransfs[0].Get());
}

TEST_F(LevelBuildTest, OneNavigationMeshCoversTheStagesAndTheBridges) {
  StartGameplay(1);
  const NavigationSystem* navigation = NavigationSystem::Current();
  ASSERT_NE(navigation, nullptr);
  ASSERT_TRUE(navigation->HasMesh());
  const std::vector<SectionData>& sections = Level().SectionDatas;
  NavPath path;
  // From the middle of the first bridge to the far end of the rescue stage.
  const Vector3 from{0, 0, -Bridge() * 0.5f};
  // The goal stays 2 short of the last edge, at z 62, so that it lies on the platform and not on
  // its rim. The way there from z -3 crosses stages and bridges in turn, so a gap between two of
  // them would keep the path from being complete.
  const Vector3 to = sections.back().endPoint - Vector3(0, 0, 2);
  EXPECT_EQ(navigation->CalculatePath(from, to, path), NavPathStatus::Complete);
}

TEST_F(LevelBuildTest, OnlyTheFirstStageCameraStaysOnWithTheFieldOfViewOfTheScreen) {
  engine.AddSystem<Renderer>(std::make_unique<NullRenderer>());
  // The size is set before the mission starts, because the camera is expected to have its field of
  // view without any later call. 2400 / 1080 is about 2.22, which calls for 37.
  Screen::SetSize(1080, 2400);
  StartGameplay(1);
  const std::vector<Ref<Entity>>& environments = Level().EnvironmentTransfs();
  ASSERT_EQ(environments.size(), 3u);
  for (size_t i = 0; i < environments.size(); ++i) {
    Entity* cam = environments[i]->GetComponent<EnvironmentSetup>()->stageCam.Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->ActiveSelf(), i == 0) << "stage " << i + 1;
  }
  Camera* main = Camera::Main();
  ASSERT_NE(main, nullptr);
  // The main camera is a child of the stage's camera entity, so switching that entity off takes
  // the camera below it out as well.
  EXPECT_EQ(main->GetEntity().Parent(), environments[0]->GetComponent<EnvironmentSetup>()->stageCam.Get());
  EXPECT_FLOAT_EQ(main->fieldOfView, 37);
  EXPECT_EQ(CameraShakeControl::Instance(), main->GetEntity().GetComponent<CameraShakeControl>())
      << "an enemy's death shakes the camera the level is seen through";
}

TEST(LevelFieldOfView, FollowsTheScreenRatio) {
  struct Case {
    int width, height;
    float fieldOfView;
  };
  // Height divided by width decides: above 2 gives 37, from 1.4 to 2 gives 30, below 1.4 gives 24.
  // The last four cases pin the limits, which both belong to the middle band: 2000 / 1000 still
  // gives 30, 2001 / 1000 gives 37.
  for (const Case& c : {Case{1080, 2400, 37}, Case{1080, 1920, 30}, Case{1536, 2048, 24}, Case{1000, 2000, 30},
                        Case{1000, 1400, 30}, Case{1000, 2001, 37}, Case{1000, 1399, 24}})
    EXPECT_FLOAT_EQ(LevelManager::FieldOfViewFor(c.width, c.height), c.fieldOfView) << c.width << " x " << c.height;
}

TEST_F(LevelBuildTest, TheOfferedSkinFollowsTheMissionNumber) {
  // A bare level builder: no navigation surface, so the table stays cheap.
  Entity& entity = ActiveScene().CreateEntity("LevelManager");
  LevelManager& level = entity.AddComponent<LevelManager>();
  level.library = FixtureContent()->stages.get();
  // The odd missions from 3 to 17 in this table offer skin (mission - 1) / 2, so 5 gives 2 and 17
  // gives 8; the rest give -1. One level manager serves all rows, so 18 right after 17 also shows
  // that a build clears the skin of the build before.
  for (const auto& [mission, skin] :
       std::vector<std::pair<int, int>>{{1, -1}, {2, -1}, {3, 1}, {5, 2}, {17, 8}, {18, -1}, {19, -1}}) {
    level.BuildLevel(mission);
    EXPECT_EQ(level.LevelSkinIndex, skin) << "mission " << mission;
    EXPECT_EQ(level.HasSkin(), skin > 0);
  }
}

// The fixture's second stage template has a skin avatar: mission 5 offers
// skin 2 and shows it in that look; mission 2 offers none and hides it.
TEST_F(LevelBuildTest, TheSkinAvatarWearsTheOfferedSkinAndIsGoneWhereNoneIsOffered) {
  for (const auto& [mission, skin] : std::vector<std::pair<int, int>>{{5, 2}, {2, -1}}) {
    StartGameplay(mission);
    Entity* avatar = nullptr;
    for (const Ref<Entity>& environment : Level().EnvironmentTransfs())
      if (Entity* found = environment->FindChild("SkinModel")) avatar = found;
    ASSERT_NE(avatar, nullptr) << "mission " << mission;
    EXPECT_EQ(avatar->ActiveSelf(), skin > 0) << "mission " << mission;
    const HeroModel* look = avatar->GetComponentInChildren<HeroModel>(true);
    // Hiding the avatar is not enough where no skin is offered: it must hold no hero model either,
    // so the look is null exactly in that case.
    ASSERT_EQ(look != nullptr, skin > 0) << "mission " << mission;
    if (look != nullptr) {
      EXPECT_EQ(look->CurrentSkin(), static_cast<Skin>(skin)) << "mission " << mission;
    }
  }
}

TEST_F(LevelBuildTest, TheLevelIsThemedWithTheMissionsColourProfile) {
  StartGameplay(4);  // missions 4 to 6 use the second profile
  const LevelColorProfile& profile = FixtureContent()->stages->GetLevelColorProfile(4);
  EXPECT_EQ(profile.name, "Desert");
  for (const std::vector<Ref<Platform>>& stage : Level().levelPlatforms)
    for (const Ref<Platform>& platform : stage) {
      ASSERT_TRUE(platform->meshRenderer);
      EXPECT_EQ(platform->meshRenderer->material->color, profile.platformMat.color);
      // The colour comes from the profile but the texture scale from the platform's own tiling, so
      // platforms that tile differently cannot share one material.
      EXPECT_EQ(platform->meshRenderer->material->textureScale, platform->Tiling());
    }
  ASSERT_TRUE(Level().waterMR0);
  EXPECT_EQ(Level().waterMR0->material->shading, Shading::Water);
  EXPECT_EQ(Level().waterMR0->material->color, profile.waterMat.color);
  EXPECT_EQ(Level().waterMR1->material, Level().waterMR0->material);
}

TEST_F(LevelBuildTest, BridgeWallsNextToTheCurrentSectionAndTheExitGate) {
  StartGameplay(1);
  LevelManager& level = Level();
  // Section 0: bridge 0 leads in, bridge 1 leads out.
  const auto walls = [&](size_t bridge) {
    return std::pair{level.levelBridges[bridge]->colliderS->ActiveSelf(),
                     level.levelBridges[bridge]->colliderN->ActiveSelf()};
  };
  // The number counts walls, two to a bridge: an even one is colliderS, an odd one colliderN. Wall
  // 3 is thus colliderN of bridge 1, and wall 2 its colliderS, which also closes and opens the
  // exit gate. A call leaves the other walls as they were.
  level.ToggleBridgeCollider(0, true);
  EXPECT_EQ(walls(0), std::pair(true, false));
  level.ToggleBridgeCollider(1, true);
  EXPECT_EQ(walls(0), std::pair(true, true));
  level.ToggleBridgeCollider(3, true);
  EXPECT_EQ(walls(1), std::pair(false, true));

  Blockage& gate = *level.blockages[0];
  EXPECT_FALSE(gate.closed);
  level.ToggleBridgeCollider(2, true);
  EXPECT_EQ(walls(1), std::pair(true, true));
  EXPECT_TRUE(gate.closed);
  EXPECT_EQ(gate.anim->CurrentState(), Blockage::kCloseState);
  level.ToggleBridgeCollider(2, false);
  EXPECT_FALSE(gate.closed);
  EXPECT_EQ(gate.anim->CurrentState(), Blockage::kOpenState);
  EXPECT_FALSE(level.levelBridges[1]->colliderS->ActiveSelf());

  // The gate stands 1.8 left of the exit and 0.3 before it.
  const Vector3 end = level.SectionDatas[0].endPoint;
  EXPECT_EQ(gate.GetTransform().Position(), end + Vector3(-1.8f, 0, -0.3f));

  // The capture must exist before the call it listens to. Walls 0 to 3 belong to the two bridges
  // of the current section, so 4 is refused with a log line although the level has further
  // bridges.
  LogCapture log;
  level.ToggleBridgeCollider(4, true);
  EXPECT_TRUE(log.Contains("no bridge wall 4"));

  // The trigger of the bridge into the current stage, and the agents' parent.
  level.ToggleBridgeTrigger(false);
  EXPECT_FALSE(level.levelBridges[0]->colliderTrigger->ActiveSelf());
  EXPECT_TRUE(level.levelBridges[1]->colliderTrigger->ActiveSelf());
  level.ToggleEnemyTransf(false);
  EXPECT_FALSE(level.securityTransf->ActiveSelf());
}

TEST_F(LevelBuildTest, BlockageMovesOnlyWhenItsStateChanges) {
  StartGameplay(1);
  Blockage& gate = *Level().blockages[0];
  gate.Close();
  Frames(10);
  // Ten frames let the closing animation advance, so that a replay by the second Close would show
  // as a state time set back.
  const float time = gate.anim->StateTime();
  gate.Close();
  EXPECT_EQ(gate.anim->StateTime(), time);  // not replayed
  gate.Open();
  EXPECT_EQ(gate.anim->CurrentState(), Blockage::kOpenState);
  // No frame runs between Open and this check, so a state that was just entered still reads 0.
  EXPECT_EQ(gate.anim->StateTime(), 0);
}

TEST_F(LevelBuildTest, ResetMoveableObjectsPutsTheCurrentStagesObjectsBack) {
  StartGameplay(1);
  Entity* env = Level().StageEnvironmentTransf();
  ASSERT_NE(env, nullptr);
  std::vector<MoveableObject*> objects;
  env->GetComponentsInChildren(objects, true);
  ASSERT_EQ(objects.size(), 1u);
  const Vector3 authored = objects[0]->Transf().Position();
  objects[0]->Transf().SetPosition(authored + Vector3(3, 0, -2));

  Level().ResetMoveableObjects();
  Frames(1);
  // The objects are gathered anew, because the reset may put another object in the place of the
  // old one and the earlier pointer must not be used. A count of still one shows that no second
  // copy is left beside it.
  objects.clear();
  env->GetComponentsInChildren(objects, true);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->Transf().Position(), authored);
  EXPECT_TRUE(objects[0]->GetEntity().CompareTag("MoveableWall"));
}

}  // namespace
}  // namespace hb
