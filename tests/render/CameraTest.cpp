/*
 * Checks how a camera turns world points into pixels and which camera counts as the main one. The
 * fixture fixes the screen at 540 x 960, so the picture's centre is (270, 480), and adds a null
 * renderer so that no graphics context is needed. The last test builds its own engine without any
 * renderer.
 */
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/SceneManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

class CameraTest : public test::EngineTest {
 protected:
  CameraTest() {
    Screen::SetSize(540, 960);
    engine.AddSystem<Renderer>(std::make_unique<NullRenderer>());
  }
  // The screen size is static and outlives the fixture, so it is put back for the tests that
  // follow.
  ~CameraTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Angles are in degrees: x is the pitch, positive downwards, and y is the yaw.
  Camera& MakeCamera(const Vector3& position, const Vector3& euler) {
    Entity& entity = ActiveScene().CreateEntity("Camera");
    entity.GetTransform().SetPosition(position);
    entity.GetTransform().SetEulerAngles(euler);
    return entity.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, RightUpAndAheadLandWhereTheyShould) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  const Vector3 centre = camera.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 270, 1e-3f);
  EXPECT_NEAR(centre.y, 480, 1e-3f);
  // The z of a screen point is the distance along the view direction, so it is negative behind the
  // camera.
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  // +x is on the right of the picture, +y towards its top (pixel rows grow downwards).
  EXPECT_GT(camera.WorldToScreenPoint({1, 0, 10}).x, 300);
  EXPECT_LT(camera.WorldToScreenPoint({0, 1, 10}).y, 450);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -10}).z, 0);  // behind
}

TEST_F(CameraTest, FollowsTheYawAndPitchConventions) {
  // Yaw 90 faces +x; its right is -z.
  Camera& east = MakeCamera({0, 0, 0}, {0, 90, 0});
  EXPECT_NEAR(east.WorldToScreenPoint({10, 0, 0}).x, 270, 1e-2f);
  EXPECT_GT(east.WorldToScreenPoint({10, 0, -1}).x, 300);
  // Pitch 90 looks straight down; the top of the picture is then +z.
  Camera& down = MakeCamera({0, 10, 0}, {90, 0, 0});
  const Vector3 below = down.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(below.x, 270, 1e-2f);
  EXPECT_NEAR(below.y, 480, 1e-2f);
  EXPECT_NEAR(below.z, 10, 1e-4f);
  EXPECT_LT(down.WorldToScreenPoint({0, 0, 1}).y, 450);
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndDepthSpansNearToFar) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  // Half of 90 degrees has a tangent of 1, so at distance 10 the picture reaches 10 up and that
  // point lands on pixel row 0.
  camera.fieldOfView = 90;
  // With 90 degrees the top edge of the picture is at 45 degrees up.
  EXPECT_NEAR(camera.WorldToScreenPoint({0, 10, 10}).y, 0, 1e-2f);
  const Matrix4 projection = camera.ProjectionMatrix(540.0f / 960.0f);
  const auto depth = [&](float z) {
    const Vector4 clip = projection * Vector4(0, 0, z, 1);
    // Dividing by w gives the normalised depth, which runs from -1 at the near plane to 1 at the
    // far plane.
    return clip.z / clip.w;
  };
  EXPECT_NEAR(depth(camera.nearClip), -1, 1e-4f);
  EXPECT_NEAR(depth(camera.farClip), 1, 1e-3f);
}

TEST_F(CameraTest, TheMostRecentlyEnabledCameraIsMain) {
  Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::Main(), &second);
  // Deactivating the main camera hands the role back to the one enabled before it. Once that one
  // is destroyed, the inactive camera does not take over.
  second.GetEntity().SetActive(false);
  EXPECT_EQ(Camera::Main(), &first);
  DestroyImmediate(first.GetEntity());
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraWithoutRendererTest, MainIsEmptyAndComponentsStillWork) {
  // Console output is a global switch, so it is turned back on at the end.
  Log::SetConsoleEnabled(false);
  Engine engine;
  Entity& entity = engine.Scenes().ActiveScene().CreateEntity("Camera");
  entity.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), nullptr);
  // Disabling must also work with no renderer present.
  entity.SetActive(false);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace hb
