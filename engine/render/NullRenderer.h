#pragma once

#include "engine/render/Renderer.h"

namespace hb {

// The headless renderer: components register and the interface submits as
// with the real one, but nothing is drawn and there is no picture to capture.
class NullRenderer : public Renderer {
 public:
  void SubmitUi(const UiDrawList& list) override { pendingUiTriangles_ += list.indices.size() / 3; }
  bool CaptureScreenshot(const std::string& path) override;
  std::string Name() const override { return {}; }

  // Interface triangles submitted during the last frame (scripts and tests
  // can see that the interface drew something).
  size_t SubmittedUiTriangles() const { return submittedUiTriangles_; }

 protected:
  void DrawFrame() override {
    submittedUiTriangles_ = pendingUiTriangles_;
    pendingUiTriangles_ = 0;
  }

 private:
  size_t pendingUiTriangles_ = 0;
  size_t submittedUiTriangles_ = 0;
};

}  // namespace hb
