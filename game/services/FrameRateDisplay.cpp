/*
 * Averages frame times over half-second windows and writes them into a label that F3 shows or
 * hides. Update handles the key first and then, while the label is showing, adds the frame to the
 * sums and rewrites the text when a window is full. BuildFrameRateDisplay creates the label hidden
 * and links it to the component.
 */
#include "game/services/FrameRateDisplay.h"

#include "engine/core/DeveloperMode.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStatistics.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace hb {

bool FrameRateDisplay::Showing() const { return label && label->GetEntity().ActiveSelf(); }

void FrameRateDisplay::Update() {
  if (!label) return;
  if (DeveloperMode::keysEnabled && Input::GetKeyDown(Key::F3)) {
    label->GetEntity().SetActive(!Showing());
    // Starts a fresh window, so figures from before the readout was hidden do not mix with new
    // ones.
    intervalSum_ = busySum_ = 0;
    frames_ = 0;
    label->text = "-- fps";
  }
  if (!Showing()) return;
  const FrameStatistics* statistics = Engine::Current().GetSystem<FrameStatistics>();
  if (statistics == nullptr) return;
  // Unscaled time keeps the rate true when game time is slowed or stopped.
  intervalSum_ += Time::UnscaledDeltaTime();
  busySum_ += statistics->Last().Total();
  ++frames_;
  if (intervalSum_ < kAverageSeconds) return;
  // With 30 frames in 0.5 seconds, 0.15 of them busy, this shows 60 fps and 5.0 ms. The early
  // return above guarantees a non-zero interval.
  const float fps = static_cast<float>(frames_) / intervalSum_;
  const float busyMs = 1000.0f * busySum_ / static_cast<float>(frames_);
  label->text = fmt::format("{:.0f} fps  {:.1f} ms", fps, busyMs);
  intervalSum_ = busySum_ = 0;
  frames_ = 0;
}

FrameRateDisplay& BuildFrameRateDisplay(Entity& canvasEntity) {
  Entity& readout = canvasEntity.GetScene().CreateEntity("FrameRate", &canvasEntity);
  RectTransform& rect = readout.AddComponent<RectTransform>();
  // The top right corner: the pause button holds the top left.
  rect.SetAnchor({1, 1});
  rect.pivot = {1, 1};
  rect.anchoredPosition = {-24, -24};
  rect.sizeDelta = {560, 70};
  Text& text = readout.AddComponent<Text>();
  text.text = "-- fps";
  text.fontSize = 52;
  text.alignment = TextAnchor::MiddleRight;
  text.outlineWidth = 4;
  readout.SetActive(false);
  // The component sits on the canvas entity, not on the hidden readout, so that it still gets
  // Update and can see the key that shows the label.
  FrameRateDisplay& display = canvasEntity.AddComponent<FrameRateDisplay>();
  display.label = &text;
  return display;
}

}  // namespace hb
