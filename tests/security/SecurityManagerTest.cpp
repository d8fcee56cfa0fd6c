/*
 * Checks the stage-wide side of security: starting the agents, raising and ending the alert,
 * barring the exit, paying for takedowns and reacting to the hero's death. Most tests set an
 * agent's sight or alert flag by hand and run one frame, because the manager evaluates the flags
 * once a frame and what follows can be seen only then. Calls such as Die or a second StartStage
 * are checked without a frame in between, to show what takes effect at once. Detected sounds are
 * observed through the random numbers they draw.
 */
#include "GuardStage.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/PoolParticle.h"
#include "game/core/SaveSystem.h"
#include "game/security/AlertStates.h"
#include "game/security/PatrolStates.h"
#include "game/ui/SoundManager.h"

#include <gtest/gtest.h>

namespace hb::test {
namespace {

constexpr uint32_t kSeed = 99;

class SecurityManagerTest : public GuardStageTest {
 protected:
  // A sound manager with just the two detected sounds (no clips: what counts
  // is that the cue runs, which draws one random number).
  void AddDetectedSounds() {
    Entity& entity = ActiveScene().CreateEntity("SoundManager");
    SoundManager& sounds = entity.AddComponent<SoundManager>();
    sounds.detectedSound1 = &ActiveScene().CreateEntity("detectedSound1", &entity).AddComponent<AudioSource>();
    sounds.detectedSound2 = &ActiveScene().CreateEntity("detectedSound2", &entity).AddComponent<AudioSource>();
  }
  // Random numbers drawn since Random::Seed(kSeed); consumes the next one.
  static int DrawsSinceSeed() {
    const float next = Random::Value();
    Random::Seed(kSeed);
    for (int draws = 0; draws < 16; ++draws)
      if (Random::Value() == next) return draws;
    return -1;
  }
  // A reachable guard standing still at `position`, facing away from the hero.
  Guard& PlaceStandingGuard(const Vector3& position) {
    Guard& guard = PlaceGuard({{position}}, 0);
    guard.shoutParticle = nullptr;  // its particles would draw random numbers too
    return guard;
  }
};

TEST_F(SecurityManagerTest, StartStageStartsThePlacedAgentsOneFrameLater) {
  BuildNavMesh();
  SecurityAgent& gun = PlaceWatcher("Gun");
  Guard& guard = PlaceGuard({{{4, 0, 4}}}, 0);
  SecurityAgent& camera = PlaceWatcher("Camera");
  // Hands the agents over and starts the manager directly, so that the test can look at the moment
  // between the call and the frame in which the agents start.
  manager->StageSecurityAgents.assign(placed.begin(), placed.end());
  // Set ahead of the start on purpose: the flag must be gone afterwards, and no alert may come
  // from it.
  gun.IsPlayerInSight = true;
  manager->StartStage();
  EXPECT_FALSE(guard.GetEntity().ActiveSelf()) << "a pooled guard waits hidden for its stage";
  EXPECT_TRUE(manager->securityAgents.empty());

  Frames(1);
  EXPECT_TRUE(guard.GetEntity().ActiveSelf());
  ASSERT_EQ(manager->securityAgents.size(), 3u);
  EXPECT_EQ(manager->securityAgents[0].Get(), &gun);
  EXPECT_EQ(manager->securityAgents[2].Get(), &camera);
  ASSERT_EQ(manager->Guards().size(), 1u);
  EXPECT_EQ(manager->Guards()[0].Get(), &guard);
  EXPECT_FALSE(gun.IsPlayerInSight) << "every agent's StartStage clears its sight flag";
  EXPECT_EQ(guard.stateName, "StasisState");
  // Of the three agents the guard alone is counted here; the gun and the camera are not.
  EXPECT_EQ(manager->GetRating(), (SecurityRating{1, 0, false}));
}

TEST_F(SecurityManagerTest, AWatcherAloneRaisesTheAlertSilentlyAndBarsTheExitWhileItSees) {
  AddDetectedSounds();
  SecurityAgent& camera = PlaceWatcher("Camera");
  StartStage();
  EXPECT_EQ(manager->GetRating(), (SecurityRating{0, 0, false}));

  camera.IsPlayerInSight = true;
  // Seeded right before the frame under test, so that draws made while setting up do not count.
  Random::Seed(kSeed);
  Frames(1);
  EXPECT_TRUE(manager->IsInAlertState());
  EXPECT_TRUE(manager->IsPlayerInSight());
  EXPECT_TRUE(ExitClosed());
  EXPECT_EQ(DrawsSinceSeed(), 0) << "no guard shouted, so no detected sound";
  EXPECT_EQ(manager->GetRating(), (SecurityRating{0, 0, true}));

  camera.IsPlayerInSight = false;
  Frames(1);
  EXPECT_FALSE(manager->IsInAlertState()) << "cameras and guns keep the alert only while they see";
  EXPECT_FALSE(ExitClosed());
  // Having been detected stays on record for the stage after the alert itself has ended.
  EXPECT_TRUE(manager->Detected());
}

TEST_F(SecurityManagerTest, TwoAgentsSeeingInOneFrameGiveOneAlertOneDetectedSoundAndOneShoutPerGuard) {
  BuildNavMesh();
  AddDetectedSounds();
  SecurityAgent& camera = PlaceWatcher("Camera");
  SecurityAgent& gun = PlaceWatcher("Gun");
  Guard& first = PlaceGuard({{{-6, 0, 6}}}, 0);
  Guard& second = PlaceGuard({{{6, 0, 6}}}, 0);
  Guard& dead = PlaceStandingGuard({0, 0, 8});
  StartStage();
  // Killed before the sighting, so that it can neither shout nor add to the sounds.
  dead.Die();
  Frames(1);
  ParticleSystem* shouts[] = {first.shoutParticle.Get(), second.shoutParticle.Get()};
  for (ParticleSystem* shout : shouts) {
    ASSERT_NE(shout, nullptr);
    EXPECT_FALSE(shout->IsPlaying());
  }

  camera.IsPlayerInSight = true;
  gun.IsPlayerInSight = true;
  Random::Seed(kSeed);
  Frames(1);
  EXPECT_TRUE(manager->IsInAlertState());
  for (ParticleSystem* shout : shouts) EXPECT_TRUE(shout->IsPlaying());
  // The shout bursts draw their own numbers from the next frame on.
  EXPECT_EQ(DrawsSinceSeed(), 1) << "one detected sound";

  // Stopped by hand, so a shout that plays later could only come from a new one.
  for (ParticleSystem* shout : shouts) shout->Clear(), shout->Stop();
  Frames(30);
  for (ParticleSystem* shout : shouts) EXPECT_FALSE(shout->IsPlaying()) << "the alert goes on: nobody shouts again";
}

TEST_F(SecurityManagerTest, AGuardsOwnAlertKeepsTheStageOnAlertWithoutAShoutUntilItClears) {
  AddDetectedSounds();
  Guard& guard = PlaceStandingGuard({0, 0, 8});
  Guard& dead = PlaceStandingGuard({4, 0, 8});
  StartStage();
  dead.Die();
  dead.IsInAlertState = true;  // a dead guard counts for nothing
  Frames(1);
  EXPECT_FALSE(manager->IsInAlertState());

  guard.IsInAlertState = true;
  Random::Seed(kSeed);
  Frames(1);
  EXPECT_TRUE(manager->IsInAlertState());
  EXPECT_TRUE(ExitClosed());
  // The guard's flag keeps the alert up although nobody sees the hero, so neither sight nor
  // detection may be reported.
  EXPECT_FALSE(manager->IsPlayerInSight());
  EXPECT_FALSE(manager->Detected());
  EXPECT_EQ(DrawsSinceSeed(), 0) << "an alert raised by a guard's own flag begins silently";

  guard.IsInAlertState = false;
  Frames(1);
  EXPECT_FALSE(manager->IsInAlertState());
  EXPECT_FALSE(ExitClosed());
}

TEST_F(SecurityManagerTest, TheAlertIsFrozenOutsideAStageAndWhileTheHeroIsInvincible) {
  SecurityAgent& camera = PlaceWatcher("Camera");
  StartStage();
  struct Case {
    const char* what;
    MovementProtocol protocol;
    SectionType section;
    bool invincible;
  };
  // Each row breaks one condition for evaluating the alert and leaves the others met, so every
  // condition is shown to freeze it alone.
  const Case frozen[] = {
      {"on a bridge", MovementProtocol::InBridge, SectionType::MissionNormal, false},
      {"gliding between stages", MovementProtocol::InStasis, SectionType::MissionNormal, false},
      {"in a section without enemies", MovementProtocol::InStage, SectionType::Merchant, false},
      {"with an invincible hero", MovementProtocol::InStage, SectionType::MissionRescue, true},
  };
  for (const Case& c : frozen) {
    SCOPED_TRACE(c.what);
    flow->protocol = c.protocol;
    flow->sections[0].sectionType = c.section;
    hero->invincible = c.invincible;
    camera.IsPlayerInSight = true;
    Frames(2);
    EXPECT_FALSE(manager->IsInAlertState());
    EXPECT_FALSE(manager->IsPlayerInSight());
    EXPECT_FALSE(manager->Detected());
    EXPECT_FALSE(ExitClosed());
  }

  flow->protocol = MovementProtocol::InStage;
  hero->invincible = false;
  // The camera's flag is still set from the last case, so the first evaluation after the freeze
  // raises the alert without a new sighting.
  Frames(1);
  EXPECT_TRUE(manager->IsInAlertState()) << "the rescue stage is watched like any other";
  hero->invincible = true;
  camera.IsPlayerInSight = false;
  // With the camera blind, an evaluation would end the alert within a frame; that it lasts for two
  // shows that none takes place.
  Frames(2);
  EXPECT_TRUE(manager->IsInAlertState()) << "invincibility freezes a running alert too";
  EXPECT_TRUE(ExitClosed());
}

TEST_F(SecurityManagerTest, LevelDesignModeEvaluatesAnywhereButLeavesTheExitAlone) {
  SecurityAgent& camera = PlaceWatcher("Camera");
  manager->StartStageLevelDesignMode({&camera});
  flow->levelDesign = true;
  // Between stages the alert would normally be frozen; here level-design mode has it evaluated all
  // the same.
  flow->protocol = MovementProtocol::InStasis;
  RunSeconds(0.55);
  camera.IsPlayerInSight = true;
  Frames(1);
  EXPECT_TRUE(manager->IsInAlertState());
  EXPECT_FALSE(ExitClosed());
}

TEST_F(SecurityManagerTest, WhileTheHeroStaysInSightTheLastSeenPositionFollowsHim) {
  SecurityAgent& camera = PlaceWatcher("Camera");
  StartStage();
  camera.IsPlayerInSight = true;
  for (float z : {-8.0f, -7.0f, -5.5f}) {
    PlaceHero({1, 0, z});
    // Each new sighting has to clear this flag, or guards would take the old place as already
    // searched and look around where they stand.
    manager->ReachedLastPosition = true;  // as an investigating guard would
    Frames(1);
    EXPECT_EQ(manager->LastSeenPosition(), Vector3(1, 0, z));
    EXPECT_FALSE(manager->ReachedLastPosition);
  }
  camera.IsPlayerInSight = false;
  // He moves after the camera has lost him, so the remembered position must stay where he was last
  // seen, at z = -5.5.
  PlaceHero({3, 0, 0});
  Frames(1);
  EXPECT_EQ(manager->LastSeenPosition(), Vector3(1, 0, -5.5f));
}

TEST_F(SecurityManagerTest, StartingAStageDuringAnAlertOpensTheExitAtOnceAndResetsTheTally) {
  SecurityAgent& camera = PlaceWatcher("Camera");
  StartStage();
  camera.IsPlayerInSight = true;
  manager->MoneyCollected = 40;
  Frames(1);
  ASSERT_TRUE(ExitClosed());

  // No frame runs before the checks, so the alert, the exit and the tally must all be reset inside
  // the call itself.
  manager->StartStage();
  EXPECT_FALSE(manager->IsInAlertState());
  EXPECT_FALSE(manager->IsPlayerInSight());
  EXPECT_FALSE(ExitClosed());
  EXPECT_FALSE(manager->Detected());
  EXPECT_EQ(manager->MoneyCollected, 0);
}

TEST_F(SecurityManagerTest, EachTakedownPaysAndSavesItsMoneyTripledUnderTheMoneySkill) {
  BuildNavMesh();
  // Five guards in a row at x = -8, -4, 0, 4 and 8; three of them are killed below.
  for (int i = 0; i < 5; ++i) PlaceStandingGuard({-8.0f + 4 * i, 0, 6});
  StartStage();
  PlayerDataManager::PlayerData().SetCash(100);
  std::vector<Guard*> guards;
  for (const Ref<Guard>& guard : manager->Guards()) guards.push_back(guard.Get());

  guards[0]->Die();
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 110);
  EXPECT_EQ(manager->MoneyCollected, 10);
  hero->SetStonks(true);
  guards[1]->Die();
  // The second takedown pays 3 * 10, so 100 + 10 + 30 makes 140, and the stage's own tally stands
  // at 40.
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 140);
  EXPECT_EQ(manager->MoneyCollected, 40);
  EXPECT_EQ(SaveSystem::LoadPlayer().Cash(), 140) << "the record is saved at each takedown";

  const float shakeBefore = shake->time;
  // The same guard a second time: the call goes through to the camera shake but must not be
  // counted again.
  guards[1]->Die();
  EXPECT_GT(shake->time, shakeBefore) << "killing a dead guard still shakes the camera";
  EXPECT_EQ(manager->Kills(), 2) << "but counts and pays nothing";
  EXPECT_EQ(manager->MoneyCollected, 40);

  guards[2]->Die();
  // Three of the five guards are down, which leaves two, and nobody has detected the hero.
  EXPECT_EQ(manager->GetRating(), (SecurityRating{2, 3, false}));
  EXPECT_EQ(manager->StealthPassCount(), 0);
  // Die ran four times, but the second call on the same guard adds no effect.
  EXPECT_EQ(Pooled(guardHitReg.get()).size(), 3u) << "one hit effect per death";
}

// The hero's effect store announces an undetection reward; the security pays
// it where he stands, counts it in the stage's money and saves.
TEST_F(SecurityManagerTest, AnUndetectionRewardIsPaidWhereTheHeroStandsTripledUnderTheMoneySkill) {
  StartStage();
  PlayerDataManager::PlayerData().SetCash(100);
  Publish(*manager, UndetectionRewardDue{{1, 0, 2}});
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 110);
  hero->SetStonks(true);
  Publish(*manager, UndetectionRewardDue{{1, 0, 2}});
  // As with takedowns, the skill turns 10 into 30: from 110 to 140.
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 140);
  EXPECT_EQ(manager->MoneyCollected, 40);
  EXPECT_EQ(SaveSystem::LoadPlayer().Cash(), 140);
  EXPECT_EQ(manager->Kills(), 0) << "a reward is no takedown";
}

TEST_F(SecurityManagerTest, TheHeroDyingDuringAnAlertSendsTheGuardsBackAndTheNextFrameEndsTheAlert) {
  BuildNavMesh();
  SecurityAgent& camera = PlaceWatcher("Camera");
  Guard& guard = PlaceGuard({{{-6, 0, 6}}, {{6, 0, 6}}}, 0);
  StartStage();
  PathCheckFrames();
  camera.IsPlayerInSight = true;
  Frames(2);
  ASSERT_TRUE(guard.InState<ChaseState>());
  // Set by hand, so that the hero's death has a guard's own alert to clear as well as the chase.
  guard.IsInAlertState = true;
  Frames(1);
  ASSERT_TRUE(guard.alertObj->ActiveSelf());

  hero->Die();
  // No frame has run since the death, so these flags, the alert sign and the change of state must
  // come from the call itself.
  EXPECT_FALSE(camera.IsPlayerInSight);
  EXPECT_FALSE(guard.IsInAlertState);
  EXPECT_FALSE(guard.alertObj->ActiveSelf());
  ASSERT_TRUE(guard.InState<PatrolState>());
  // The chase is not resumed later: the guard takes its route up again from point 0.
  EXPECT_EQ(static_cast<const PatrolState*>(guard.CurrentState())->patrolPointIndex, 0);
  EXPECT_TRUE(manager->IsInAlertState()) << "the manager's own flag waits for the next evaluation";
  const std::vector<PoolObject*> effects = Pooled(playerHitReg.get());
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->GetTransform().Parent(), manager->ProjectileParentTransf());

  Frames(1);
  EXPECT_FALSE(manager->IsInAlertState());
  EXPECT_FALSE(ExitClosed());
  RunSeconds(1);
  EXPECT_TRUE(guard.InState<PatrolState>()) << "no transition fires while the hero is dead";
  EXPECT_EQ(effects[0]->Status, PoolObjectStatus::Inactive) << "the hit effect went back to its pool";
}

TEST_F(SecurityManagerTest, HitEffectsPlayWhereAskedAndComeFromThePool) {
  manager->SpawnPlayerHitReg({1, 1, 1});
  // Asked for in the same frame, while the first effect is still playing, so the pool has to
  // supply a second object.
  manager->SpawnPlayerHitReg({2, 1, 1});
  const std::vector<PoolObject*> effects = Pooled(playerHitReg.get());
  ASSERT_EQ(effects.size(), 2u) << "two at once use two objects";
  EXPECT_EQ(effects[1]->GetTransform().Position(), Vector3(2, 1, 1));
  auto* effect = dynamic_cast<PoolParticle*>(effects[0]);
  ASSERT_NE(effect, nullptr);
  ASSERT_FALSE(effect->particleSystems.empty());
  EXPECT_TRUE(effect->particleSystems[0]->IsPlaying());
  // A second is enough for both effects to finish and be free again, so the third request must not
  // make the pool grow.
  RunSeconds(1);
  manager->SpawnPlayerHitReg({3, 1, 1});
  EXPECT_EQ(Pooled(playerHitReg.get()).size(), 2u);
  EXPECT_EQ(effects[0]->GetTransform().Position(), Vector3(3, 1, 1)) << "the oldest free one is reused";
}

}  // namespace
}  // namespace hb::test
