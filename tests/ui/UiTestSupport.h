#pragma once

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hb::test {

// The bundled font, baked once per test program.
inline const Font& BundledFont() {
  static const std::unique_ptr<Font> font =
      Font::Load(std::filesystem::path(HUSHBLADE_SOURCE_DIR) / UiSystem::kDefaultFontFile);
  return *font;
}

// Plays the window backend: feeds the pointer at the start of the next frame,
// before the interface looks at it.
class PointerFeed : public EngineSystem {
 public:
  void BeginFrame() override {
    for (const auto& [held, position] : pending) Input::FeedPointer(held, position);
    pending.clear();
  }
  std::vector<std::pair<bool, Vector2>> pending;
};

class CountingSink : public UiSink {
 public:
  void SubmitUi(const UiDrawList& /*list*/) override { ++submits; }
  int submits = 0;
};

// A UiSystem with a sink in a 540 x 960 window (half the reference size).
// Input is fed the way a window backend would, one frame at a time.
class UiTest : public EngineTest {
 protected:
  UiTest()
      : feed(engine.AddSystem(std::make_unique<PointerFeed>())), ui(engine.AddSystem(std::make_unique<UiSystem>())) {
    Screen::SetSize(540, 960);
    Input::Reset();
    ui.SetSink(&sink);
  }
  ~UiTest() override {
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Input::Reset();
  }

  Entity& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    Entity& e = ActiveScene().CreateEntity(name);
    e.AddComponent<Canvas>().sortOrder = sortOrder;
    return e;
  }
  // An element with a point anchor: `position` of its pivot from the anchor, canvas units.
  Entity& Element(Entity& parent, const std::string& name, const Vector2& anchor, const Vector2& position,
                  const Vector2& size) {
    Entity& e = ActiveScene().CreateEntity(name, &parent);
    auto& rt = e.AddComponent<RectTransform>();
    rt.SetAnchor(anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return e;
  }
  Entity& ImageElement(Entity& parent, const std::string& name, const Vector2& position, const Vector2& size,
                       const Vector4& color = Vector4(1)) {
    Entity& e = Element(parent, name, {0.5f, 0.5f}, position, size);
    e.AddComponent<Image>().color = color;
    return e;
  }
  Button& ButtonElement(Entity& parent, const std::string& name, const Vector2& position, const Vector2& size,
                        int& clicks) {
    Entity& e = ImageElement(parent, name, position, size);
    auto& button = e.AddComponent<Button>();
    button.onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }

  // One frame with the pointer held (or not) at a window pixel.
  void PointerFrame(bool held, const Vector2& windowPixel) {
    feed.pending.emplace_back(held, windowPixel);
    Frames(1);
  }
  void Tap(const Vector2& windowPixel) {
    PointerFrame(true, windowPixel);
    PointerFrame(false, windowPixel);
  }
  // Window pixel of a canvas point.
  static Vector2 Px(const Vector2& canvasPoint) { return Canvas::CanvasToWindow(canvasPoint); }
  static Vector2 CanvasCenter() { return Canvas::Size() * 0.5f; }

  PointerFeed& feed;
  UiSystem& ui;
  CountingSink sink;
};

// Sum of triangle areas of a batch range, in square window pixels.
inline float TriangleArea(const UiDrawList& list, uint32_t firstIndex, uint32_t indexCount) {
  float area = 0;
  for (uint32_t i = firstIndex; i + 3 <= firstIndex + indexCount; i += 3) {
    const Vector2 a = list.vertices[list.indices[i]].position;
    const Vector2 b = list.vertices[list.indices[i + 1]].position;
    const Vector2 c = list.vertices[list.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}
inline float TotalArea(const UiDrawList& list) {
  return TriangleArea(list, 0, static_cast<uint32_t>(list.indices.size()));
}

// Bounds of the vertices that the indices of a range use.
inline UiRect IndexedBounds(const UiDrawList& list, uint32_t firstIndex, uint32_t indexCount) {
  UiRect bounds{Vector2(1e30f), Vector2(-1e30f)};
  for (uint32_t i = firstIndex; i < firstIndex + indexCount; ++i) {
    bounds.min = glm::min(bounds.min, list.vertices[list.indices[i]].position);
    bounds.max = glm::max(bounds.max, list.vertices[list.indices[i]].position);
  }
  return bounds;
}

}  // namespace hb::test
