#pragma once

namespace hb {

// Size of the drawable area in pixels and the display's pixel density, set
// by the window backend (headless: the portrait default and a fixed density).
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // Dots per inch of the display the window is on.
  static float Dpi() { return dpi_; }
  static void SetDpi(float dpi) { dpi_ = dpi; }

  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  // A headless run has no display; it counts as a common desktop monitor.
  // The window uses it too when the display reports no density.
  static constexpr float kHeadlessDpi = 96;

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline float dpi_ = kHeadlessDpi;
};

}  // namespace hb
