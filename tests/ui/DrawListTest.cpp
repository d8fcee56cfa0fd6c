/*
 * Checks the draw list the interface builds from a scene's canvases: colours, quad order, batching
 * by texture, and reuse of its buffers from frame to frame. The tests build elements under a
 * canvas, run frames and read the list through a reference, which shows the newest build after
 * further frames. The checks count on four vertices and six indices for a plain quad, laid out in
 * draw order.
 */
#include "UiTestSupport.h"

#include "engine/ui/UiShapes.h"

namespace hb::test {
namespace {

using DrawListTest = UiTest;

TEST_F(DrawListTest, CanvasGroupAlphaMultipliesDownTheTree) {
  Entity& canvas = MakeCanvas();
  Entity& outer = Element(canvas, "Outer", {0.5f, 0.5f}, {0, 0}, {500, 500});
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  Entity& inner = Element(outer, "Inner", {0.5f, 0.5f}, {0, 0}, {400, 400});
  inner.AddComponent<CanvasGroup>().alpha = 0.5f;
  // The image sits on the inner group's own entity, so both groups apply: 0.5 * 0.5 * 0.8 = 0.2.
  // Icon, its child, gets 0.5 * 0.5 * 1 = 0.25. Outer has no image, so two quads make the 8
  // vertices and Icon starts at vertex 4.
  inner.AddComponent<Image>().color = Vector4(1, 1, 1, 0.8f);
  ImageElement(inner, "Icon", {0, 0}, {100, 100}, Vector4(0, 1, 0, 1));
  Frames(1);
  const UiDrawList& list = ui.DrawList();
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_NEAR(list.vertices[0].color.w, 0.2f, 1e-6f);
  EXPECT_NEAR(list.vertices[4].color.w, 0.25f, 1e-6f);
  EXPECT_EQ(list.vertices[4].color.y, 1.0f) << "alpha only";

  // A fully transparent group draws nothing but still takes touches.
  outer.GetComponent<CanvasGroup>()->alpha = 0;
  Frames(1);
  EXPECT_TRUE(list.vertices.empty());
  EXPECT_NE(ui.Raycast(Px(CanvasCenter())), nullptr);
}

TEST_F(DrawListTest, TreeOrderIsDrawOrderAndCanvasesFollowTheirSortOrder) {
  CpuTexture panelPicture = MakeRoundedRectTexture({});
  // Made first but sorted last: in creation order its blue quad would lead the list instead of
  // ending it.
  Entity& top = MakeCanvas("Top", 2);
  ImageElement(top, "Popup", {0, 0}, {10, 10}, Vector4(0, 0, 1, 1));
  Entity& canvas = MakeCanvas("Main", 0);
  Entity& panel = ImageElement(canvas, "Panel", {0, 0}, {10, 10}, Vector4(1, 0, 0, 1));
  panel.GetComponent<Image>()->SetTexture(&panelPicture);
  ImageElement(panel, "Child", {0, 0}, {10, 10}, Vector4(0, 1, 0, 1));
  ImageElement(canvas, "Sibling", {0, 0}, {10, 10}, Vector4(1, 1, 0, 1));
  Entity& hidden = ImageElement(canvas, "Hidden", {0, 0}, {10, 10});
  hidden.SetActive(false);
  Entity& shrunk = ImageElement(canvas, "Shrunk", {0, 0}, {10, 10});
  shrunk.GetTransform().SetLocalScale({0, 0, 1});
  Entity& disabled = ImageElement(canvas, "Disabled", {0, 0}, {10, 10});
  disabled.GetComponent<Image>()->SetEnabled(false);
  Frames(1);

  const UiDrawList& list = ui.DrawList();
  ASSERT_EQ(list.vertices.size(), 4u * 4);
  const Vector4 expected[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.vertices[i * 4].color, expected[i]) << i;
  // Consecutive quads of one texture share a batch; a texture change starts one.
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].texture, &panelPicture);
  EXPECT_EQ(list.batches[0].indexCount, 6u);
  // Child, Sibling and Popup have no texture, so they share one batch of 3 * 6 = 18 indices, even
  // though Popup belongs to another canvas.
  EXPECT_EQ(list.batches[1].texture, nullptr);
  EXPECT_EQ(list.batches[1].firstIndex, 6u);
  EXPECT_EQ(list.batches[1].indexCount, 18u);
  EXPECT_EQ(&ui.Raycast(Px(CanvasCenter()))->GetEntity(), top.FindChild("Popup"));
  top.SetActive(false);
  EXPECT_EQ(&ui.Raycast(Px(CanvasCenter()))->GetEntity(), canvas.FindChild("Sibling"))
      << "hidden, scaled-out and disabled elements take no touches";
}

TEST_F(DrawListTest, IdenticalFramesReuseTheListWithoutGrowing) {
  Entity& canvas = MakeCanvas();
  Entity& panel = ImageElement(canvas, "Panel", {0, 0}, {600, 400});
  Entity& label = Element(panel, "Label", {0.5f, 0.5f}, {0, 0}, {500, 100});
  auto& text = label.AddComponent<Text>();
  text.font = &BundledFont();
  text.text = "MISSION 12";
  text.outlineWidth = 2;
  auto& bar = *ImageElement(panel, "Bar", {0, -150}, {400, 40}).GetComponent<Image>();
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Radial360;
  bar.fillAmount = 0.6f;
  Frames(3);

  const UiDrawList& list = ui.DrawList();
  // A copy, because list is a live reference and would only be compared with itself. The addresses
  // and the capacity are taken after three frames, once the buffers have reached their size.
  const std::vector<UiVertex> first = list.vertices;
  const UiVertex* vertices = list.vertices.data();
  const uint32_t* indices = list.indices.data();
  const size_t capacity = list.vertices.capacity();
  Frames(5);
  EXPECT_EQ(list.vertices.data(), vertices);
  EXPECT_EQ(list.indices.data(), indices);
  EXPECT_EQ(list.vertices.capacity(), capacity);
  ASSERT_EQ(list.vertices.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(list.vertices[i].position, first[i].position) << i;
  EXPECT_EQ(sink.submits, 8);

  // Headless: no sink, nothing built or sent.
  ui.SetSink(nullptr);
  text.text = "changed";
  Frames(1);
  EXPECT_EQ(sink.submits, 8);
  EXPECT_EQ(list.vertices.size(), first.size());
}

}  // namespace
}  // namespace hb::test
