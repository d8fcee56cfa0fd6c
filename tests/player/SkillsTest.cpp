// The skills in play: activation, the invisibility rule, the
// armour, the money and speed skills, the revive grace, the bush effects and
// the undetection rewards.

#include "HeroFixture.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/PoolParticle.h"
#include "game/level/Bush.h"
#include "game/player/AttackBuilder.h"
#include "game/player/IKillable.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerAvatar.h"
#include "game/player/PlayerEffectStore.h"
#include "game/prefabs/Skin.h"
#include "game/security/ArcFOV.h"
#include "game/security/Guard.h"
#include "game/security/SecurityCamera.h"
#include "game/security/SecurityManager.h"
#include "game/security/SecurityPrefabs.h"
#include "game/ui/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

namespace hb {
namespace {

using test::HeroTest;

constexpr float kForwardAngle = Math::kPi / 2;  // screen up: world +z

// A target for the sword that only records its death.
class Dummy : public Component, public IKillable {
 public:
  bool dead = false;
  Transform* Transf() const override { return &GetTransform(); }
  bool IsDead() const override { return dead; }
  void Die() override { dead = true; }
};

// The hero standing still in section 0's stage, in the default skin.
class SkillsTest : public HeroTest {
 protected:
  // The setup frame lets the hero settle at his spot under the stage protocol before a test body
  // starts. The constructor body can already use spot, though it is declared last, because member
  // initialisers run before the body.
  SkillsTest() {
    world->protocol = MovementProtocol::InStage;
    PlaceHero(spot);
    Frames(1);
  }

  PlayerEffectStore& Effects() const { return *hero->EffectStore(); }
  PlayerAvatar& Avatar() const { return *hero->Avatar(); }
  PlayerSkin& Worn() const { return *Avatar().CurrentSkin(); }
  // Returns the shared pointer itself, so the comparisons below ask whether two renderers hold the
  // same material object. A material that merely looks alike would not match.
  std::shared_ptr<Material> MaterialOf(const Ref<Entity>& part) const {
    return part->GetComponent<MeshRenderer>()->material;
  }
  std::shared_ptr<Material> BodyMaterial() const { return MaterialOf(Avatar().smr->body); }
  // The renderers of the current skin's pieces (the back sword, the hand sword).
  std::vector<MeshRenderer*> PieceRenderers() const {
    // The order follows invisibleObjects, so index i here and invisibleObjects[i] are the same
    // piece; SettingInvisibleActsOnlyOnAChange depends on that pairing. The list is built from the
    // skin worn at the time of the call and has to be fetched again after a skin change.
    std::vector<MeshRenderer*> out;
    for (const Ref<PlayerInvisibleObject>& piece : Worn().invisibleObjects) out.push_back(piece->meshRend.Get());
    return out;
  }
  size_t PuffParticles() const { return Effects().invisibleParticle->ParticleCount(); }
  // Converts to whole frames at 60 a second. Adding 0.5 before the cut rounds to the nearest
  // frame, so a product that lands just under a whole number does not lose one: 0.7 s gives 42
  // frames, not 41.
  void Seconds(float seconds) { Frames(static_cast<long>(seconds * 60 + 0.5f)); }

  const Vector3 spot{2, 0, 14};
};

// ---- activation ----

TEST_F(SkillsTest, ActivationTellsThePanelFirstThenSetsTheHeroState) {
  // A copy of the hero's skill state taken inside the notice. Reading the hero after the loop
  // would show just the final state and could not tell which came first, the notice or the change.
  struct Seen {
    Skill skill;
    bool invisibility;
    int32_t armour;
    bool stonks;
    int32_t lives;
    bool speed;
  };
  std::vector<Seen> seen;
  Subscribe<SkillGained>(*world, [&](const SkillGained& gained) {
    seen.push_back({gained.skill, hero->InvisibleWhenStandingStill, hero->BulletBlockCount(), hero->Stonks(),
                    hero->Lives(), hero->DoubleSpeed()});
  });
  // The order of this list matters: the checks below look in one notice for the effect of the
  // skill activated before it.
  for (Skill skill : {Skill::Invisibility, Skill::Armor, Skill::MoneyX3, Skill::Revive, Skill::HermesSandals})
    hero->ActivateSkill(skill);

  ASSERT_EQ(seen.size(), 5u);
  // Each notice found the hero as the skills before it had left him.
  EXPECT_FALSE(seen[0].invisibility);
  EXPECT_TRUE(seen[1].invisibility);
  // Entry 1 is the notice for the armour itself: invisibility is already on from the skill before,
  // while the armour still reads 0. The armour shows as 2 from entry 2 onwards.
  EXPECT_EQ(seen[1].armour, 0);
  EXPECT_EQ(seen[2].armour, 2);
  EXPECT_FALSE(seen[2].stonks);
  EXPECT_TRUE(seen[3].stonks);
  // The hero starts with one life, so the notice for the revive still finds 1 and the one after it
  // finds 2.
  EXPECT_EQ(seen[3].lives, 1);
  EXPECT_EQ(seen[4].lives, 2);
  EXPECT_FALSE(seen[4].speed);
  EXPECT_EQ(world->gainedSkills, (std::vector<Skill>{Skill::Invisibility, Skill::Armor, Skill::MoneyX3, Skill::Revive,
                                                     Skill::HermesSandals}));

  EXPECT_TRUE(hero->InvisibleWhenStandingStill);
  EXPECT_EQ(hero->BulletBlockCount(), 2);
  EXPECT_TRUE(hero->Stonks());
  EXPECT_EQ(hero->Lives(), 2);
  EXPECT_TRUE(hero->haloRingObj->ActiveSelf());
  EXPECT_TRUE(hero->DoubleSpeed());
  // Armour rising from 0 to 2 is a change of the count too, but a gain must report neither a lost
  // skill nor a dimmed layer.
  EXPECT_TRUE(world->removedSkills.empty());
  EXPECT_EQ(world->armorDimmedCount, 0);
}

TEST_F(SkillsTest, EffectsStartAtRestAndARetryKeepsEverySkill) {
  EXPECT_FALSE(Effects().stonksObj->ActiveSelf());
  EXPECT_FALSE(Effects().bulletBlockObj->ActiveSelf());
  EXPECT_FALSE(Effects().doubleSpeedParticle->IsPlaying());
  EXPECT_FALSE(Effects().leavesParticle->IsPlaying());
  EXPECT_FALSE(Effects().invisibleParticle->IsPlaying());
  EXPECT_EQ(hero->Lives(), 1);

  for (Skill skill : {Skill::Invisibility, Skill::Armor, Skill::MoneyX3, Skill::Revive, Skill::HermesSandals})
    hero->ActivateSkill(skill);
  hero->StartLevel();  // the retry of the stage
  // The protocol and the place are set again after the retry, because the invisibility checked
  // below needs a hero standing still in a stage.
  world->protocol = MovementProtocol::InStage;
  PlaceHero(spot);
  Frames(2);
  EXPECT_TRUE(hero->InvisibleWhenStandingStill);
  // The skill flag survives the retry, and the invisible state follows from it once frames run.
  // The same goes for the effects: the checks cover both the value and what is shown for it.
  EXPECT_TRUE(hero->Invisible());
  EXPECT_EQ(hero->BulletBlockCount(), 2);
  EXPECT_TRUE(Effects().bulletBlockObj->ActiveSelf());
  EXPECT_TRUE(hero->Stonks());
  EXPECT_TRUE(Effects().stonksObj->ActiveSelf());
  EXPECT_EQ(hero->Lives(), 2);
  EXPECT_TRUE(hero->DoubleSpeed());
  EXPECT_TRUE(Effects().doubleSpeedParticle->IsEmitting());
}

// ---- invisibility ----

TEST_F(SkillsTest, WithInvisibilityAHeroStandingStillInAStageVanishesAtOnce) {
  Frames(3);
  EXPECT_FALSE(hero->Invisible()) << "not without the skill";

  hero->ActivateSkill(Skill::Invisibility);
  Frames(1);
  EXPECT_TRUE(hero->Invisible());
  EXPECT_EQ(BodyMaterial(), Avatar().inviMat);
  for (MeshRenderer* piece : PieceRenderers()) EXPECT_EQ(piece->material, Avatar().inviMat);
  EXPECT_TRUE(Effects().invisibleParticle->IsPlaying());
  Frames(1);
  EXPECT_GT(PuffParticles(), 0u) << "the puff is out from the next frame";
}

TEST_F(SkillsTest, OneJoystickStepMakesHimVisibleInTheSameFrame) {
  hero->ActivateSkill(Skill::Invisibility);
  Frames(1);
  ASSERT_TRUE(hero->Invisible());

  // The move is given between two frames, so the single frame that follows must both notice it and
  // give him back his look. A rule that looked at the walking state too early in the frame would
  // show him one frame late.
  mover->TryMove(kForwardAngle, 1);
  Frames(1);
  EXPECT_FALSE(hero->Invisible());
  EXPECT_EQ(BodyMaterial(), Worn().material);
  mover->TryMove(kForwardAngle, 1);
  Frames(1);
  EXPECT_FALSE(hero->Invisible()) << "walking";

  mover->StopMoving();
  Frames(1);
  EXPECT_TRUE(hero->Invisible()) << "standing still again";
}

TEST_F(SkillsTest, AnAttackMakesHimVisibleInTheSameFrame) {
  PlayerAttackController& attack = BuildAttackController(*hero, AttackTuning(), nullptr);
  Dummy& guard = ActiveScene().CreateEntity("Guard").AddComponent<Dummy>();
  guard.GetTransform().SetPosition(spot + Vector3(0, 0, 1));  // in reach, straight ahead
  Ref<Dummy> target(&guard);
  // The dummy is the sole candidate the controller is offered, so the slash depends on nothing
  // else in the scene. The reference is tested first, as the function is called again on later
  // frames.
  attack.candidateSource = [target](std::vector<IKillable*>& out) {
    if (target) out.push_back(target.Get());
    return true;
  };
  // With a target already in reach, a drawn sword would start the slash at once and he would not
  // be invisible to begin with. Switching InCombat on later picks the exact frame of the attack.
  attack.InCombat = false;  // sheathed while he vanishes
  hero->ActivateSkill(Skill::Invisibility);
  Frames(1);
  ASSERT_TRUE(hero->Invisible());

  attack.InCombat = true;
  Frames(1);
  ASSERT_TRUE(attack.IsInAttackAnimation()) << "the slash started in this frame";
  EXPECT_FALSE(hero->Invisible());
  EXPECT_TRUE(Worn().handWeaponObj->ActiveSelf());
  // The hand sword is the last of the skin's pieces, hence back(). Its originalMaterial is what it
  // wore before he vanished, so this proves that the pieces are restored along with the body.
  EXPECT_EQ(MaterialOf(Worn().handWeaponObj), Worn().invisibleObjects.back()->originalMaterial)
      << "the sword in his hand is seen too";

  // Thirty frames outlast the slash. The dummy is still offered as a candidate but now answers
  // that it is dead, and no new slash may keep him visible.
  Seconds(0.5f);
  EXPECT_TRUE(guard.dead);
  EXPECT_FALSE(attack.IsInAttackAnimation());
  EXPECT_TRUE(hero->Invisible()) << "the slash over, he vanishes again";
}

TEST_F(SkillsTest, AWatcherThatSeesHimMakesHimVisibleInTheSameFrame) {
  hero->ActivateSkill(Skill::Invisibility);
  Frames(1);
  ASSERT_TRUE(hero->Invisible());

  // The flag in the test world stands for being seen, with no cone or camera involved. The next
  // test runs the same rule against real ones.
  world->inSight = true;
  Frames(1);
  EXPECT_FALSE(hero->Invisible());
  // Being seen is a condition that holds, not an event used up by one frame: without movement or
  // attack he must stay visible for as long as the flag is set.
  Frames(3);
  EXPECT_FALSE(hero->Invisible()) << "seen, he stays in sight standing still";

  world->inSight = false;
  Frames(1);
  EXPECT_TRUE(hero->Invisible());
}

TEST_F(SkillsTest, InARealWatchersSightHeStaysVisibleUntilItLooksAway) {
  SecurityManager& security = ActiveScene().CreateEntity("Security").AddComponent<SecurityManager>();
  // From here the question whether he is in sight is answered by the security manager, so the
  // cone's own findings decide the outcome.
  world->forwardToSecurity = true;
  SecurityCamera& camera = ActiveScene().CreateEntity("Camera").AddComponent<SecurityCamera>();
  Entity& eye = ActiveScene().CreateEntity("Eye");
  eye.GetTransform().SetPosition(spot + Vector3(0, 1.5f, -3));  // 3 m behind him, looking his way
  eye.GetTransform().SetEulerAngles({0, 180, 0});               // away from him while the stage starts
  ArcFOV& cone = AddArcFOV(eye, &camera, Vector3(0));
  security.StartStageLevelDesignMode({&camera});
  Seconds(0.7f);
  eye.GetTransform().SetEulerAngles({0, 0, 0});
  Seconds(0.3f);
  // He has to be seen before he gets the skill. Were he invisible first, the cone would find
  // nobody, as the end of this test shows, and the rule under test would not come into play.
  ASSERT_TRUE(security.IsPlayerInSight());

  hero->ActivateSkill(Skill::Invisibility);
  Seconds(0.5f);
  EXPECT_FALSE(hero->Invisible()) << "a watcher has him in sight";

  eye.GetTransform().SetEulerAngles({0, 180, 0});
  Seconds(0.3f);
  EXPECT_FALSE(security.IsPlayerInSight());
  EXPECT_TRUE(hero->Invisible()) << "out of every sight, he vanishes";

  // The eye is back in the very pose that kept him visible above, yet the result is the opposite.
  // Sight and invisibility hold each other off, so whichever came first stays until something else
  // changes.
  eye.GetTransform().SetEulerAngles({0, 0, 0});
  Seconds(0.3f);
  EXPECT_FALSE(cone.playerInSight) << "looking back, the cone finds nobody";
  EXPECT_TRUE(hero->Invisible());
}

TEST_F(SkillsTest, OnABridgeOrBetweenStagesHeIsNeverInvisible) {
  hero->ActivateSkill(Skill::Invisibility);
  for (MovementProtocol phase :
       {MovementProtocol::InBridge, MovementProtocol::InStasis, MovementProtocol::InBossChase}) {
    // Adds the phase's number to a failure message, since the checks in the loop share the same
    // lines.
    SCOPED_TRACE(static_cast<int>(phase));
    world->protocol = phase;
    Frames(5);
    EXPECT_FALSE(hero->Invisible());
  }
  // He vanishes again without a new activation, which shows that the other phases suppress the
  // effect and leave the skill in place.
  world->protocol = MovementProtocol::InStage;
  Frames(1);
  EXPECT_TRUE(hero->Invisible());
  // The flag is set directly rather than by a shot, so lives, armour and the revive play no part
  // in this check.
  hero->IsDead = true;
  Frames(1);
  EXPECT_FALSE(hero->Invisible()) << "nor when dead";
}

TEST_F(SkillsTest, SettingInvisibleActsOnlyOnAChange) {
  // The materials are kept as shared pointers before the first switch, so that the later checks
  // can ask for the very same objects. No frame runs during the switching, which leaves the
  // per-frame rule out of it.
  const std::shared_ptr<Material> skinMaterial = Worn().material;
  std::vector<std::shared_ptr<Material>> own;
  for (MeshRenderer* piece : PieceRenderers()) own.push_back(piece->material);
  ASSERT_FALSE(own.empty());

  // On, on, off, off, on, off: all in one frame.
  hero->SetInvisible(true);
  // A repeated switch-on must be ignored. If it ran again, each piece would take the invisible
  // material it now wears for its own, and switching off could not bring the real one back.
  hero->SetInvisible(true);
  EXPECT_EQ(BodyMaterial(), Avatar().inviMat);
  for (size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(PieceRenderers()[i]->material, Avatar().inviMat);
    EXPECT_EQ(Worn().invisibleObjects[i]->originalMaterial, own[i]) << "each piece remembers its own";
  }
  hero->SetInvisible(false);
  hero->SetInvisible(false);
  EXPECT_EQ(BodyMaterial(), skinMaterial);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(PieceRenderers()[i]->material, own[i]);
  hero->SetInvisible(true);
  for (size_t i = 0; i < own.size(); ++i)
    EXPECT_EQ(Worn().invisibleObjects[i]->originalMaterial, own[i]) << "remembered the first time only";
  hero->SetInvisible(false);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(PieceRenderers()[i]->material, own[i]);
  EXPECT_EQ(BodyMaterial(), skinMaterial);

  // One puff per vanishing: the rule setting him invisible frame after frame plays it once.
  Frames(60);
  // The switching above set off puffs of its own. They must have died out first, or the count
  // taken below would mix old particles with those of the one vanishing under test.
  ASSERT_EQ(PuffParticles(), 0u) << "the puff of the frame above is over";
  hero->ActivateSkill(Skill::Invisibility);
  // The first frame makes him vanish and starts the puff; the second is needed before its
  // particles can be counted.
  Frames(2);
  ASSERT_TRUE(hero->Invisible());
  const size_t onePuff = PuffParticles();
  EXPECT_GT(onePuff, 0u);
  Frames(3);
  // The count must match exactly. Restarting the puff on each invisible frame would change it, and
  // three frames are too few for the first particles to die.
  EXPECT_EQ(PuffParticles(), onePuff) << "no second puff";
}

TEST_F(SkillsTest, ASkinChangeWhileInvisibleKeepsHimInvisibleAndLeavesTheOldSkinDressed) {
  hero->ActivateSkill(Skill::Invisibility);
  Frames(1);
  ASSERT_TRUE(hero->Invisible());
  // A reference to the skin object itself, because Worn() returns the new skin after the change
  // and the old one has to be looked at again further down.
  PlayerSkin& before = Worn();
  ASSERT_FALSE(before.invisibleObjects.empty());
  // Taken from originalMaterial and not from the renderer: he is invisible at this moment, so the
  // renderer holds the invisible material.
  const std::shared_ptr<Material> own = before.invisibleObjects[0]->originalMaterial;

  world->levelSkin = static_cast<int>(Skin::GhostRider);
  // The volume is placed where he already stands, so he touches it without walking, which would
  // have made him visible. The level's skin is chosen before it appears.
  test::MakeTaggedVolume(ActiveScene(), "SkinModel", spot);
  Frames(2);
  ASSERT_EQ(Avatar().CurrentSkinIndex, static_cast<int>(Skin::GhostRider));
  EXPECT_TRUE(Effects().changeSkinParticle->IsPlaying());
  EXPECT_TRUE(hero->Invisible());
  EXPECT_EQ(BodyMaterial(), Avatar().inviMat);
  for (MeshRenderer* piece : PieceRenderers()) EXPECT_EQ(piece->material, Avatar().inviMat);
  // An empty list would let both loops over the embers pass without checking anything.
  ASSERT_FALSE(Worn().skinParticles.empty());
  for (const Ref<ParticleSystem>& embers : Worn().skinParticles) EXPECT_FALSE(embers->IsEmitting());
  EXPECT_EQ(before.invisibleObjects[0]->meshRend->material, own) << "the skin put away wears its own again";

  world->inSight = true;
  Frames(1);
  EXPECT_FALSE(hero->Invisible());
  // The embers were held back by the invisibility alone, so they must start again in the same
  // frame that makes him visible.
  for (const Ref<ParticleSystem>& embers : Worn().skinParticles) EXPECT_TRUE(embers->IsEmitting());
}

// ---- armour ----

TEST_F(SkillsTest, ArmourAbsorbsTwoShotsLayerByLayerAndTheThirdKills) {
  // No frame is run in this test: count, notices and effects must all be up to date when the call
  // returns. With two layers both particle systems emit, with one just the first, and with none
  // the whole object is off.
  PlayerEffectStore& effects = Effects();
  hero->ActivateSkill(Skill::Armor);
  EXPECT_TRUE(effects.bulletBlockObj->ActiveSelf());
  EXPECT_TRUE(effects.bulletBlockParticles[0]->IsEmitting());
  EXPECT_TRUE(effects.bulletBlockParticles[1]->IsEmitting());

  hero->GetShot();
  EXPECT_FALSE(hero->IsDead);
  EXPECT_EQ(hero->BulletBlockCount(), 1);
  // Going from 2 to 1 reports a dimmed layer and not a lost skill. The step from 1 to 0 further
  // down does the reverse, so a shot is reported in one way or the other, not both.
  EXPECT_EQ(world->armorDimmedCount, 1);
  EXPECT_TRUE(world->removedSkills.empty());
  EXPECT_TRUE(effects.bulletBlockObj->ActiveSelf());
  EXPECT_TRUE(effects.bulletBlockParticles[0]->IsEmitting());
  EXPECT_FALSE(effects.bulletBlockParticles[1]->IsEmitting()) << "one layer is left";

  hero->GetShot();
  EXPECT_FALSE(hero->IsDead);
  EXPECT_EQ(hero->BulletBlockCount(), 0);
  EXPECT_EQ(world->removedSkills, std::vector<Skill>{Skill::Armor});
  EXPECT_EQ(world->armorDimmedCount, 1);
  EXPECT_FALSE(effects.bulletBlockObj->ActiveSelf());

  hero->SetBulletBlockCount(0);
  EXPECT_EQ(world->removedSkills.size(), 1u) << "nothing when the value does not change";

  // With the armour at 0 the shot reaches his life. He has a single one here, so it ends in the
  // death notice and not in a revive.
  hero->GetShot();
  EXPECT_TRUE(hero->IsDead);
  EXPECT_EQ(world->playerDeadCount, 1);
}

// ---- money and speed ----

TEST_F(SkillsTest, MoneyX3BoughtAfterATakedownLeavesTheMoneyPaidAlone) {
  SecurityManager& security = ActiveScene().CreateEntity("Security").AddComponent<SecurityManager>();
  Entity& guardEntity = ActiveScene().CreateEntity("Guard");
  guardEntity.SetActive(false);  // a body to be paid for, nothing more
  Guard& guard = guardEntity.AddComponent<Guard>();
  // The player data is reached through a static call and not through this fixture, so the test
  // sets its own starting cash instead of relying on what is there.
  PlayerDataManager::PlayerData().SetCash(100);

  security.OnGuardKilled(guard);
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 110);
  hero->ActivateSkill(Skill::MoneyX3);
  EXPECT_TRUE(Effects().stonksObj->ActiveSelf());
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 110) << "money already paid stays as it was";
  EXPECT_EQ(security.MoneyCollected, 10);
  // The factor applies when a takedown is paid: 3 x 10 = 30 takes the cash from 110 to 140 and the
  // collected sum from 10 to 40. The earlier 10 is not multiplied afterwards.
  security.OnGuardKilled(guard);
  EXPECT_EQ(PlayerDataManager::PlayerData().Cash(), 140) << "the next takedown pays three times";
  EXPECT_EQ(security.MoneyCollected, 40);
}

TEST_F(SkillsTest, HermesSandalsSpeedHimUpAndTrailMotes) {
  const float before = mover->Speed();
  hero->ActivateSkill(Skill::HermesSandals);
  // The factor is one and a half, whatever the skill's flag is called. Switching it off must give
  // back the exact starting speed, so the factor may not pile up over repeated changes.
  EXPECT_FLOAT_EQ(mover->Speed(), before * 1.5f);
  EXPECT_TRUE(Effects().doubleSpeedParticle->IsEmitting());
  hero->SetDoubleSpeed(false);
  EXPECT_FALSE(Effects().doubleSpeedParticle->IsEmitting());
  EXPECT_FLOAT_EQ(mover->Speed(), before);
}

// ---- the revive grace ----

TEST_F(SkillsTest, AfterAReviveHeIsInvisibleForThreeSecondsWithoutTheSkill) {
  SecurityCamera& camera = ActiveScene().CreateEntity("Camera").AddComponent<SecurityCamera>();
  Entity& eye = ActiveScene().CreateEntity("Eye");
  eye.GetTransform().SetPosition(spot + Vector3(0, 1.5f, -3));  // 3 m behind him, looking his way
  ArcFOV& cone = AddArcFOV(eye, &camera, Vector3(0));
  Seconds(0.3f);
  // Shows that the cone does reach him here. Without this, its finding nobody after the revive
  // would prove nothing.
  ASSERT_TRUE(cone.playerInSight) << "the cone sees him standing there";

  // Two lives, so that the shot leaves one to revive with; with a single life it would end the
  // game for him.
  hero->SetLives(2);
  hero->GetShot();
  ASSERT_TRUE(hero->IsDead);
  // Stops 0.1 s short of the revive, and the 0.2 s step below passes it by the same margin. From
  // there the grace has been running for about 0.1 s, which the later times build on.
  Seconds(Player::kReviveDelay - 0.1f);
  ASSERT_TRUE(hero->IsDead);
  EXPECT_FALSE(hero->Invisible());
  Seconds(0.2f);
  ASSERT_FALSE(hero->IsDead);
  EXPECT_TRUE(hero->justRevived);
  EXPECT_TRUE(hero->Invisible()) << "invisible without the skill";
  EXPECT_TRUE(Effects().reviveParticle->IsPlaying());
  EXPECT_EQ(BodyMaterial(), Avatar().inviMat);
  EXPECT_FALSE(cone.playerInSight) << "the cone in front of him does not see him";
  EXPECT_FALSE(camera.IsPlayerInSight);
  // The protection shows: a cyan ghost whose opacity swings, not a figure merely faded.
  const Vector4 tint = Avatar().inviMat->color;
  EXPECT_GT(tint.z, tint.x * 2) << "cold, not grey";
  EXPECT_TRUE(Effects().invisibleRingObj->ActiveInHierarchy()) << "a ring round his feet says he is hidden";
  // The limits start at the wrong ends, so the first sample replaces both. Sixty frames must
  // contain a full swing; the margin of 0.02 below allows for frames that fall beside the exact
  // peak.
  float low = 1, high = 0;
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    low = std::min(low, Avatar().inviMat->color.w);
    high = std::max(high, Avatar().inviMat->color.w);
  }
  EXPECT_LE(low, PlayerAvatar::kShimmerLow + 0.02f);
  EXPECT_GE(high, PlayerAvatar::kShimmerHigh - 0.02f);

  // About 0.1 s and the 60 frames have passed, so this step ends 0.2 s before the grace does. The
  // 0.5 s after it ends 0.3 s beyond, which also leaves the cone time to find him again.
  Seconds(Player::kReviveGraceTime - 1.3f);
  EXPECT_TRUE(hero->Invisible());
  EXPECT_FALSE(cone.playerInSight);
  Seconds(0.5f);
  EXPECT_FALSE(hero->justRevived);
  EXPECT_FALSE(hero->Invisible()) << "the grace is over";
  EXPECT_FALSE(Effects().invisibleRingObj->ActiveInHierarchy());
  EXPECT_TRUE(cone.playerInSight);
  EXPECT_FALSE(hero->IsDead);
}

// ---- bushes ----

TEST_F(SkillsTest, BushEffectsFollowEnteringLeavingWalkingAndStopping) {
  engine.AddSystem(AudioSystem::Create(AudioOutput::Silent));
  SoundManager& sound = SoundManager::Create(ActiveScene());
  AudioSource& rustle = *sound.runningBushSound;
  ParticleSystem& leaves = *Effects().leavesParticle;
  Entity& bushEntity = test::MakeBush(ActiveScene(), {0, 0.75f, 18});
  Bush& bush = bushEntity.AddComponent<Bush>();
  bush.anim = &bushEntity.AddComponent<Animator>();
  // The states do nothing to the pose, as the test looks just at which state is current.
  for (const char* state : {"Bush", "Idle"}) bush.anim->AddState(state, [](Pose&, float) {});

  PlaceHero({0, 0, 18});
  Frames(2);
  ASSERT_TRUE(hero->InBush);
  EXPECT_EQ(bush.anim->CurrentState(), "Bush");
  EXPECT_TRUE(leaves.IsEmitting()) << "on entering";
  EXPECT_TRUE(rustle.IsPlaying());
  EXPECT_TRUE(rustle.loop);

  // Entering has already started the leaves, so this first step changes nothing and the stop is
  // what counts. No frame runs in between: the effects follow the calls themselves.
  mover->TryMove(kForwardAngle, 0.2f);
  mover->StopMoving();
  EXPECT_FALSE(leaves.IsEmitting()) << "off when he stops inside";
  // Stopping is judged by the loop flag and not by IsPlaying, since a sound that no longer loops
  // may still play to its end.
  EXPECT_FALSE(rustle.loop);
  mover->TryMove(kForwardAngle, 0.2f);
  EXPECT_TRUE(leaves.IsEmitting()) << "on when he starts walking inside";
  EXPECT_TRUE(rustle.loop);
  Frames(1);
  mover->TryMove(kForwardAngle, 0.2f);  // walking on: nothing changes
  EXPECT_TRUE(leaves.IsEmitting());
  mover->StopMoving();
  EXPECT_FALSE(leaves.IsEmitting());

  // He is walking when he is moved out, so it is the leaving that must switch the effects off; no
  // stop has been called.
  mover->TryMove(kForwardAngle, 0.2f);
  PlaceHero({0, 0, 22});
  Frames(2);
  ASSERT_FALSE(hero->InBush);
  EXPECT_EQ(bush.anim->CurrentState(), "Idle");
  EXPECT_FALSE(leaves.IsEmitting()) << "off on leaving the last bush";
  EXPECT_FALSE(rustle.loop);
  mover->StopMoving();
  // A fresh start from standing, which inside a bush would switch the leaves on.
  mover->TryMove(kForwardAngle, 0.2f);
  EXPECT_FALSE(leaves.IsEmitting()) << "walking outside a bush rustles nothing";
  mover->StopMoving();
}

TEST_F(SkillsTest, AStageStartSwitchesTheBushEffectsOff) {
  test::MakeBush(ActiveScene(), {0, 0.75f, 18});
  PlaceHero({0, 0, 18});
  Frames(2);
  ASSERT_TRUE(Effects().leavesParticle->IsEmitting());
  hero->StartLevel();
  // No frame has run since StartLevel, so the call itself must clear the flag and the leaves,
  // without waiting for him to be found outside the bush.
  EXPECT_FALSE(hero->InBush);
  EXPECT_FALSE(Effects().leavesParticle->IsEmitting());
}

// ---- undetection rewards ----

TEST_F(SkillsTest, UndetectionRewardsArePaidOnePerSecond) {
  PlayerEffectStore& effects = Effects();
  effects.ShowUndetected();
  effects.ShowUndetected();
  effects.ShowUndetected();
  // Showing an undetection just adds to a queue; the routine started below is what pays it out.
  EXPECT_EQ(effects.undetectionTimes, 3);
  Frames(5);
  EXPECT_TRUE(world->undetectionRewards.empty()) << "nothing is paid before the routine starts";

  effects.StartShowingUndetectedCoroutine();
  effects.StartShowingUndetectedCoroutine();  // a second start does nothing
  // Starting pays the first of three and leaves two queued. Had the second call started a routine
  // of its own, two would be paid by now.
  EXPECT_EQ(world->undetectionRewards.size(), 1u) << "the first at once";
  EXPECT_EQ(effects.undetectionTimes, 2);
  Seconds(0.9f);
  EXPECT_EQ(world->undetectionRewards.size(), 1u);
  // Now 1.1 s after the first payment, so the second has come at 1 s; one second more takes it
  // past 2 s and the third. The three seconds after that must add nothing, as the queue is empty.
  Seconds(0.2f);
  EXPECT_EQ(world->undetectionRewards.size(), 2u);
  Seconds(1);
  EXPECT_EQ(world->undetectionRewards.size(), 3u);
  EXPECT_EQ(effects.undetectionTimes, 0);
  Seconds(3);
  EXPECT_EQ(world->undetectionRewards.size(), 3u);
  // The height is left out of the comparison, so a reward shown above the hero still counts as
  // being at his spot.
  for (const Vector3& at : world->undetectionRewards) EXPECT_NEAR(Math::HorizontalDistance(at, spot), 0, 0.01f);

  // The routine keeps waiting: a reward queued later is paid at once.
  effects.ShowUndetected();
  Frames(1);
  EXPECT_EQ(world->undetectionRewards.size(), 4u);

  std::vector<PoolParticle*> shown;
  for (const auto& root : ActiveScene().Roots())
    if (auto* effect = root->GetComponent<PoolParticle>()) shown.push_back(effect);
  EXPECT_FALSE(shown.empty()) << "each payment shows the pooled effect";
}

}  // namespace
}  // namespace hb
