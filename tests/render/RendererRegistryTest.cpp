/*
 * Checks that render components enter and leave the renderer's lists as they are enabled, hidden
 * through a parent or destroyed, and that the headless window and renderer keep the engine usable
 * without a display. Both tests add a NullRenderer before they use it, then compare list sizes,
 * counters and static state. Screen and Input outlive a single test, so the second test puts them
 * back at its end.
 */
#include "engine/render/BlobShadow.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/window/Platform.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

class RendererRegistryTest : public test::EngineTest {};

TEST_F(RendererRegistryTest, ComponentsAreListedExactlyWhileEnabled) {
  Renderer& renderer = AddNullRenderer(engine);
  ASSERT_EQ(Renderer::Current(), &renderer);
  Entity& figure = ActiveScene().CreateEntity("Figure");
  auto& body =
      figure.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Shapes::Box(Vector3(1))), std::make_shared<Material>());
  figure.AddComponent<BlobShadow>();
  // The figure is the parent, so the laser follows its active state and its destruction.
  Entity& child = ActiveScene().CreateEntity("Laser", &figure);
  auto& laser = child.AddComponent<LineRenderer>();
  EXPECT_EQ(renderer.MeshRenderers().size(), 1u);
  EXPECT_EQ(renderer.BlobShadows().size(), 1u);
  EXPECT_EQ(renderer.LineRenderers().size(), 1u);

  body.SetEnabled(false);
  EXPECT_TRUE(renderer.MeshRenderers().empty());
  body.SetEnabled(true);
  figure.SetActive(false);  // hides the child too
  EXPECT_TRUE(renderer.MeshRenderers().empty());
  EXPECT_TRUE(renderer.LineRenderers().empty());
  figure.SetActive(true);
  // Comparing addresses shows that the same component came back, not just that the list has an
  // entry.
  EXPECT_EQ(renderer.LineRenderers().front(), &laser);
  Destroy(figure);
  // Destruction is given a frame to take effect before the lists are read.
  Frames(1);
  EXPECT_TRUE(renderer.MeshRenderers().empty());
  EXPECT_TRUE(renderer.BlobShadows().empty());
  EXPECT_TRUE(renderer.LineRenderers().empty());
}

TEST_F(RendererRegistryTest, HeadlessTwinsKeepTheScreenAndDrawNothing) {
  AddHeadlessWindow(engine, 720, 1280);
  Renderer& renderer = AddNullRenderer(engine);
  EXPECT_EQ(Screen::Width(), 720);
  EXPECT_EQ(Screen::Height(), 1280);
  UiDrawList list;
  list.vertices.resize(4);
  list.indices = {0, 1, 2, 0, 2, 3};
  list.batches.push_back({nullptr, 0, 6});
  // Six indices make two triangles, and submitting the list twice gives 4. The next frame submits
  // nothing and reads 0, so the counter covers one frame and doesn't add up over the run.
  renderer.SubmitUi(list);
  renderer.SubmitUi(list);
  Frames(1);
  EXPECT_EQ(static_cast<NullRenderer&>(renderer).SubmittedUiTriangles(), 4u);
  Frames(1);
  EXPECT_EQ(static_cast<NullRenderer&>(renderer).SubmittedUiTriangles(), 0u);
  LogCapture log;
  EXPECT_FALSE(renderer.CaptureScreenshot("/tmp/never.png"));
  EXPECT_TRUE(log.Contains("headless"));
  // Scripts feed input after the window's BeginFrame cleared the last frame's edges.
  Input::Reset();
  Input::FeedPointer(true, {10, 10});
  ASSERT_TRUE(Input::GetPointerDown());
  // A new frame clears the press edge but keeps the held state.
  Frames(1);
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointer());
  Input::Reset();
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace hb
