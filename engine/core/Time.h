#pragma once

namespace hb {

// Game clock of the frame loop. Game time is scaled by the time scale; real
// time is not. The frame loop advances it once per frame (Advance) and once per
// fixed physics step (the fixed step is always 1/60 s of game time).
class Time {
 public:
  // Seconds of game time the current frame covers (scaled).
  static float DeltaTime() { return deltaTime_; }
  // Seconds of real time the current frame covers (unscaled).
  static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
  // Game seconds since the engine started (scaled).
  static double GameTime() { return gameTime_; }
  // Real seconds since the engine started (unscaled).
  static double RealTime() { return realTime_; }
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  static float TimeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static long FrameCount() { return frameCount_; }

  static constexpr float kFixedDeltaTime = 1.0f / 60.0f;

  // Frame loop only.
  static void Reset();
  static void Advance(float realSeconds);

 private:
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline double gameTime_ = 0;
  static inline double realTime_ = 0;
  static inline float timeScale_ = 1;
  static inline long frameCount_ = 0;
};

// Whether a time counted frame by frame (or a clock) has reached `target`. It
// may fall short by 1e-6 s: float frame times add up to a hair under a whole
// second, which must not cost an extra frame.
inline bool TimeReached(double time, double target) { return time >= target - 1e-6; }

}  // namespace hb
