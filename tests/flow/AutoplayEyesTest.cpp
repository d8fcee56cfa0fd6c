/*
 * Checks what AutoplayEyes reads from a running stage: cones, posts and guards. Each test enters
 * the first stage, takes a view with Look() and matches cones to guards by position. A view shows
 * one moment, so a test that changes the stage has to run a frame and look again.
 */
#include "app/autoplay/AutoplayView.h"
#include "flow/FlowFixture.h"
#include "game/security/Guard.h"
#include "game/security/SecurityManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hb {
namespace {

using test::FlowTest;

// The bot's eyes on the real Gameplay scene: the fixture's first stage has
// two guards, a machine gun and a camera.
class AutoplayEyesTest : public FlowTest {
 protected:
  AutoplayView LookAtTheFirstStage() {
    StartGameplay(1);
    Game().EnterSection();
    Frames(3);  // the agents start a frame later; their fans are drawn after the frame's updates
    return eyes.Look();
  }

  // Returns the first cone whose apex lies within 0.3 units of `where`, or null when there is
  // none. The pointer reaches into `view`, so it must not outlive it.
  const SeenCone* ConeAt(const AutoplayView& view, const Vector2& where) {
    for (const SeenCone& cone : view.cones)
      if (glm::distance(cone.apex, where) < 0.3f) return &cone;
    return nullptr;
  }

  AutoplayEyes eyes;
};

TEST_F(AutoplayEyesTest, SeesEachWatchersFanAsDrawnAndTheGuardsWhereTheyStand) {
  const AutoplayView view = LookAtTheFirstStage();
  ASSERT_EQ(view.screen, AutoplayView::Screen::Gameplay);
  EXPECT_EQ(view.cones.size(), 4u);
  EXPECT_EQ(view.posts.size(), 2u) << "the gun's plinth and the camera's pole";
  ASSERT_EQ(view.guards.size(), 2u);
  for (const SeenGuard& guard : view.guards) {
    EXPECT_TRUE(guard.alive);
    const SeenCone* cone = ConeAt(view, guard.position);
    ASSERT_NE(cone, nullptr) << "a guard's fan starts at his feet";
    EXPECT_TRUE(cone->guard);
  }
  for (const SeenCone& cone : view.cones) {
    EXPECT_FALSE(cone.red);
    EXPECT_GE(cone.rim.size(), 41u);
    for (const Vector2& point : cone.rim) EXPECT_LE(glm::distance(point, cone.apex), 6.2f);
  }
}

TEST_F(AutoplayEyesTest, AFallenGuardLiesThereWithoutAFan) {
  AutoplayView view = LookAtTheFirstStage();
  Guard& fallen = *SecurityManager::Instance()->Guards()[0];
  // The spot is noted before the death, so the later search covers the place where his cone
  // started.
  const Vector2 where = GroundOf(fallen.GetTransform().Position());
  fallen.Die();
  Frames(1);
  view = eyes.Look();
  EXPECT_EQ(view.cones.size(), 3u);
  EXPECT_EQ(ConeAt(view, where), nullptr);
  ASSERT_EQ(view.guards.size(), 2u);
  EXPECT_EQ(std::count_if(view.guards.begin(), view.guards.end(), [](const SeenGuard& g) { return !g.alive; }), 1);
}

}  // namespace
}  // namespace hb
