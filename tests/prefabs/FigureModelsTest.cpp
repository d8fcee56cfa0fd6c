/*
 * Builds the hero, girl and guard models and checks their parts, skins and animation by measuring
 * where the parts end up. The measurements are placements collected from the entity tree: compared
 * with a remembered rest pose they show that a state moves the figure, compared with each other
 * that two poses differ. Parts are found by the paths in FigurePart, which the builders have to
 * provide. A rest pose must be taken after building and before the first frame, because the
 * animator changes the placements from then on.
 */
#include "game/prefabs/GirlModel.h"
#include "game/prefabs/GuardModel.h"
#include "game/prefabs/HeroModel.h"
#include "prefabs/ModelProbe.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace hb {
namespace {

class FigureModelsTest : public test::EngineTest {
 protected:
  Entity& NewRoot(const std::string& name) { return ActiveScene().CreateEntity(name); }

  // Plays `state` from the start and reports the largest deviation of any
  // part from the figure's rest pose over `frames` frames.
  float MotionOf(Entity& root, const char* state, int frames = 40) {
    Animator& animator = *root.GetComponent<Animator>();
    animator.Play(state);
    // Restart makes the state begin at its start even if it is already the current one, as "Tied"
    // is on a new girl.
    animator.Restart(state);
    float worst = 0;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      std::vector<test::Placement> now;
      test::CollectPlacements(root, now);
      // The maximum over the frames is kept, because a looping motion may pass through the rest
      // pose again just when the last frame is taken.
      worst = std::max(worst, test::Deviation(rest_, now));
    }
    return worst;
  }

  // Remembers the rest pose: the placements as built, before any frame ran.
  void RememberRest(const Entity& root) {
    rest_.clear();
    test::CollectPlacements(root, rest_);
  }

  // The path has to exist in the figure; a child that is not found is dereferenced without a
  // check.
  Vector3 WorldOf(const Entity& root, const char* path) { return root.FindChild(path)->GetTransform().Position(); }

 private:
  // Filled by RememberRest. The result of MotionOf means something only after that; tests that
  // call it just to play a state ignore the result.
  std::vector<test::Placement> rest_;
};

// These parts must carry a valid mesh, while the points below only have to exist.
constexpr const char* kMovingParts[] = {FigurePart::kBody, FigurePart::kHead, FigurePart::kArmL,
                                        FigurePart::kArmR, FigurePart::kLegL, FigurePart::kLegR};
constexpr const char* kPoints[] = {FigurePart::kRig,        FigurePart::kHandWeapon, FigurePart::kThrowPoint,
                                   FigurePart::kBackWeapon, FigurePart::kCarryPoint, FigurePart::kHitPoint};

TEST_F(FigureModelsTest, EverySkinHasItsPartsAndWeaponsThatHide) {
  std::set<const Mesh*> bodies;
  for (int i = 0; i < kSkinCount; ++i) {
    const Skin skin = static_cast<Skin>(i);
    SCOPED_TRACE(SkinName(skin));
    Entity& root = NewRoot("Hero");
    HeroModel& hero = BuildHeroModel(root, skin);
    EXPECT_EQ(hero.CurrentSkin(), skin);
    for (const char* path : kMovingParts) {
      const Entity* part = root.FindChild(path);
      ASSERT_NE(part, nullptr) << path;
      const auto* renderer = part->GetComponent<MeshRenderer>();
      ASSERT_TRUE(renderer != nullptr && renderer->mesh) << path;
      EXPECT_TRUE(renderer->mesh->Validate().empty()) << path << ": " << renderer->mesh->Validate();
    }
    for (const char* path : kPoints) EXPECT_NE(root.FindChild(path), nullptr) << path;
    // Collects mesh addresses, so a body shared by two skins would leave the set too small. The
    // heroes stay in the scene during the loop, which keeps their meshes alive and prevents an
    // address from being used twice.
    bodies.insert(root.FindChild(FigurePart::kBody)->GetComponent<MeshRenderer>()->mesh.get());

    const HeroModel::Look& look = hero.CurrentLook();
    // Superman is the one skin without weapons, and his first accessory is a cape. The others name
    // their first accessory after the skin.
    const bool superman = skin == Skin::Superman;
    EXPECT_EQ(static_cast<bool>(look.handWeapon), !superman);
    EXPECT_EQ(static_cast<bool>(look.backWeapon), !superman);
    ASSERT_FALSE(look.accessories.empty());
    EXPECT_EQ(look.accessories[0]->Name(), superman ? "Cape" : std::string(SkinName(skin)));
    if (!superman) {
      EXPECT_TRUE(look.handWeapon->ActiveInHierarchy());
      EXPECT_TRUE(look.backWeapon->ActiveInHierarchy());
      EXPECT_TRUE(look.trailBase && look.trailTip);
      // The hero's weapon entities are slots above the weapons of the looks. Switching a slot off
      // hides the worn weapon through the hierarchy and leaves the weapon's own flag alone.
      hero.handWeapon->SetActive(false);
      hero.backWeapon->SetActive(false);
      EXPECT_FALSE(look.handWeapon->ActiveInHierarchy());
      EXPECT_FALSE(look.backWeapon->ActiveInHierarchy());
    }
  }
  EXPECT_EQ(bodies.size(), static_cast<size_t>(kSkinCount)) << "every skin has its own body";
}

TEST_F(FigureModelsTest, WearingASkinShowsOnlyItsPiecesAndKeepsTheSlots) {
  Entity& root = NewRoot("Hero");
  HeroModel& hero = BuildHeroModel(root, Skin::Ninja);
  // The slot is emptied before the change of skin. Wear switches the pieces of the looks and must
  // not touch the slot, or a weapon put away would reappear with the new skin.
  hero.backWeapon->SetActive(false);
  hero.Wear(Skin::GhostRider);

  EXPECT_EQ(root.FindChild(FigurePart::kHead)->GetComponent<MeshRenderer>()->mesh,
            hero.looks[static_cast<size_t>(Skin::GhostRider)].meshes.head);
  for (int i = 0; i < kSkinCount; ++i) {
    const HeroModel::Look& look = hero.looks[static_cast<size_t>(i)];
    const bool worn = i == static_cast<int>(Skin::GhostRider);
    // A look may come without a weapon, as Superman's does.
    if (look.handWeapon) {
      EXPECT_EQ(look.handWeapon->ActiveSelf(), worn) << i;
    }
    for (const Ref<Entity>& piece : look.accessories) EXPECT_EQ(piece->ActiveSelf(), worn) << i;
  }
  EXPECT_FALSE(hero.backWeapon->ActiveSelf()) << "the slot keeps its own state";
  EXPECT_TRUE(hero.handWeapon->ActiveSelf());

  LogCapture log;
  // The count is one past the last valid skin. Wear logs it and keeps the current skin instead of
  // reading beyond the looks.
  hero.Wear(static_cast<Skin>(kSkinCount));
  EXPECT_EQ(hero.CurrentSkin(), Skin::GhostRider);
  EXPECT_TRUE(log.Contains("no skin 9"));
}

TEST_F(FigureModelsTest, FiguresStandOnTheGround) {
  const std::pair<const char*, std::function<void(Entity&)>> figures[] = {
      {"hero", [](Entity& e) { BuildHeroModel(e, Skin::Default); }},
      {"cowboy", [](Entity& e) { BuildHeroModel(e, Skin::Cowboy); }},
      {"girl", [](Entity& e) { BuildGirlModel(e); }},
      {"guard", [](Entity& e) { BuildGuardModel(e); }},
  };
  for (const auto& [name, build] : figures) {
    Entity& root = NewRoot(name);
    // Moved sideways but not up, so the lowest point in world space should still be 0.
    root.GetTransform().SetPosition({3, 0, 5});
    build(root);
    EXPECT_NEAR(test::LowestY(root), 0, 0.01f) << name;
  }
}

TEST_F(FigureModelsTest, EveryStateOfEveryFigureMovesIt) {
  struct FigureCase {
    const char* name;
    std::function<void(Entity&)> build;
    std::vector<const char*> states;
  };
  std::vector<const char*> heroStates(kHeroMovementStates.begin(), kHeroMovementStates.end());
  heroStates.insert(heroStates.end(), kHeroActionStates.begin(), kHeroActionStates.end());
  const FigureCase cases[] = {
      {"hero", [](Entity& e) { BuildHeroModel(e, Skin::Superman); }, heroStates},
      {"girl", [](Entity& e) { BuildGirlModel(e); }, {kGirlStates.begin(), kGirlStates.end()}},
      {"guard", [](Entity& e) { BuildGuardModel(e); }, {kGuardStates.begin(), kGuardStates.end()}},
  };
  for (const FigureCase& figure : cases) {
    for (const char* state : figure.states) {
      SCOPED_TRACE(std::string(figure.name) + " " + state);
      // A new figure for each state keeps the pose left by one state out of the rest pose of the
      // next.
      Entity& root = NewRoot(figure.name);
      figure.build(root);
      // Has to stand between building and MotionOf; after a frame the animated pose would pass for
      // the rest pose.
      RememberRest(root);
      ASSERT_TRUE(root.GetComponent<Animator>()->HasState(state));
      EXPECT_GT(MotionOf(root, state), 0.02f);
      DestroyImmediate(root);
    }
  }
}

TEST_F(FigureModelsTest, TheMovementStatesDiffer) {
  // Each of the nine is a pose of its own, not a copy of another.
  std::vector<std::vector<test::Placement>> poses;
  for (const char* state : kHeroMovementStates) {
    Entity& root = NewRoot("Hero");
    BuildHeroModel(root, Skin::Default);
    // All states are sampled after the same 17 frames, about 0.28 s, so that poses are compared at
    // the same moment. Nine states give 36 pairs, and a pair must differ by more than 0.02.
    MotionOf(root, state, 17);
    poses.emplace_back();
    test::CollectPlacements(root, poses.back());
    DestroyImmediate(root);
  }
  for (size_t a = 0; a < poses.size(); ++a)
    for (size_t b = a + 1; b < poses.size(); ++b)
      EXPECT_GT(test::Deviation(poses[a], poses[b]), 0.02f)
          << kHeroMovementStates[a] << " vs " << kHeroMovementStates[b];
}

TEST_F(FigureModelsTest, DyingEndsLyingOnTheGround) {
  for (const bool guard : {false, true}) {
    Entity& root = NewRoot(guard ? "Guard" : "Hero");
    if (guard)
      BuildGuardModel(root);
    else
      BuildHeroModel(root, Skin::Samurai);
    const float standing = WorldOf(root, FigurePart::kHead).y;
    // The state is called "Die" on the guard and "Dying" on the hero. The 90 frames are 1.5 s,
    // enough for the head to sink from above 1 to below 0.5.
    MotionOf(root, guard ? "Die" : "Dying", 90);
    EXPECT_GT(standing, 1.0f);
    EXPECT_LT(WorldOf(root, FigurePart::kHead).y, 0.5f) << (guard ? "guard" : "hero");
    // A small dip below the ground is tolerated, since the lowest vertex of a lying body may sink
    // in slightly.
    EXPECT_GT(test::LowestY(root), -0.12f) << "lies on the ground, not in it";
  }
}

TEST_F(FigureModelsTest, TheGirlSitsTiedAndLiesAcrossTheArmsWhenCarried) {
  Entity& root = NewRoot("Girl");
  GirlModel& girl = BuildGirlModel(root);
  EXPECT_EQ(root.GetComponent<Animator>()->CurrentState(), "Tied");
  MotionOf(root, "Tied", 30);
  const Vector3 hips = WorldOf(root, FigurePart::kBody);
  EXPECT_LT(hips.y, 0.2f) << "sitting on the ground";
  // Takes a point 0.3 down the arm in the arm's own space, so it follows the arm's rotation.
  // Forward is +z, so a smaller z than the hips means behind the back.
  const Vector3 hand = root.FindChild(FigurePart::kArmL)->GetTransform().TransformPoint({0, -0.3f, 0});
  EXPECT_LT(hand.z, hips.z) << "arms tied behind";
  EXPECT_GT(test::LowestY(root), -0.05f);

  MotionOf(root, "Carried", 30);
  const Vector3 carriedHips = WorldOf(root, FigurePart::kBody);
  // The length is measured from the world origin, which works because this root was never moved.
  EXPECT_LT(glm::length(carriedHips), 0.1f) << "hips at the holding point";
  EXPECT_NEAR(WorldOf(root, FigurePart::kHead).y, carriedHips.y, 0.4f) << "lying, not standing";
  EXPECT_LT(WorldOf(root, FigurePart::kHead).z, -0.3f) << "head towards her -z";
  EXPECT_TRUE(girl.helpMe);
}

TEST_F(FigureModelsTest, GuardCarriesAGunWithAMuzzleAhead) {
  Entity& root = NewRoot("Guard");
  GuardModel& guard = BuildGuardModel(root);
  ASSERT_TRUE(guard.gun && guard.muzzle);
  MotionOf(root, "Fire", 10);
  // The muzzle is compared with the right shoulder: more than 0.5 further along +z means the arm
  // is stretched forward, and a height within 0.25 means the gun is level.
  const Vector3 muzzle = guard.muzzle->GetTransform().Position();
  const Vector3 shoulder = guard.armR->GetTransform().Position();
  EXPECT_GT(muzzle.z - shoulder.z, 0.5f) << "aimed ahead";
  EXPECT_NEAR(muzzle.y, shoulder.y, 0.25f) << "aimed level";
}

TEST_F(FigureModelsTest, BuildsAreRepeatable) {
  const std::function<void(Entity&)> builders[] = {
      [](Entity& e) { BuildHeroModel(e, Skin::Joker); },
      [](Entity& e) { BuildGirlModel(e); },
      [](Entity& e) { BuildGuardModel(e); },
  };
  for (const auto& build : builders) {
    // Both figures get the same name and stay at the same place, so a difference in the
    // fingerprints can only come from the builder.
    Entity& a = NewRoot("Figure");
    Entity& b = NewRoot("Figure");
    build(a);
    build(b);
    EXPECT_EQ(test::Fingerprint(a), test::Fingerprint(b));
  }
}

}  // namespace
}  // namespace hb
