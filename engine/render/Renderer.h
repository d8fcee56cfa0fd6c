#pragma once

#include "engine/core/Engine.h"
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hb {

class BlobShadow;
class Camera;
class DirectionalLight;
class FrameStatistics;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;

// The rendering system of the engine: the set of enabled renderers, cameras
// and lights, plus the interface's draw list, drawn once per frame in EndFrame.
// Two backends: GlRenderer (OpenGL) and NullRenderer (headless, draws nothing).
// A backend draws (DrawFrame), shows (PresentFrame) and paces (PaceFrame) the
// frame; EndFrame runs the three and marks each end for the frame statistics.
//
// Install it under this base type so components find it:
//   engine.AddSystem<Renderer>(std::make_unique<GlRenderer>(window));
// Components register themselves while enabled (OnEnable/OnDisable).
class Renderer : public EngineSystem, public UiSink {
 public:
  // The current engine's renderer, or nullptr when none is installed.
  static Renderer* Current();

  void EndFrame() final;
  // What draws the frames (OpenGL's renderer string; empty: nothing does).
  virtual std::string Name() const = 0;
  // Gets the end of each part of every frame from now on (nullptr: none does).
  void SetFrameStatistics(FrameStatistics* statistics) { frameStatistics_ = statistics; }

  void Add(MeshRenderer& item) { meshRenderers_.push_back(&item); }
  void Remove(MeshRenderer& item) { Erase(meshRenderers_, &item); }
  void Add(LineRenderer& item) { lineRenderers_.push_back(&item); }
  void Remove(LineRenderer& item) { Erase(lineRenderers_, &item); }
  void Add(ParticleSystem& item) { particleSystems_.push_back(&item); }
  void Remove(ParticleSystem& item) { Erase(particleSystems_, &item); }
  void Add(BlobShadow& item) { blobShadows_.push_back(&item); }
  void Remove(BlobShadow& item) { Erase(blobShadows_, &item); }
  void Add(Camera& item) { cameras_.push_back(&item); }
  void Remove(Camera& item) { Erase(cameras_, &item); }
  void Add(DirectionalLight& item) { lights_.push_back(&item); }
  void Remove(DirectionalLight& item) { Erase(lights_, &item); }

  // The camera that renders: the most recently enabled one (nullptr: none).
  Camera* ActiveCamera() const { return cameras_.empty() ? nullptr : cameras_.back(); }
  // The scene's light: the most recently enabled one (nullptr: a default light).
  DirectionalLight* ActiveLight() const { return lights_.empty() ? nullptr : lights_.back(); }

  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
  const std::vector<LineRenderer*>& LineRenderers() const { return lineRenderers_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
  const std::vector<BlobShadow*>& BlobShadows() const { return blobShadows_; }

  // Writes this frame's picture to a PNG file once the frame is drawn (at the
  // renderer's EndFrame, interface included). False, with the reason logged,
  // when this backend draws no picture; a file that cannot be written is
  // logged with its path then.
  virtual bool CaptureScreenshot(const std::string& path) = 0;

  // Frames per second the frame loop is held to (0: as fast as possible).
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = std::max(framesPerSecond, 0); }
  int TargetFrameRate() const { return targetFrameRate_; }
  // Resolution of the 3D scene as a fraction of the window's (0.25 to 2):
  // below 1 for slow devices, above 1 to supersample. The interface is always
  // drawn at the window's own resolution.
  void SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 2.0f); }
  float RenderScale() const { return renderScale_; }
  // Multisample anti-aliasing samples (0: off).
  void SetAntiAliasing(int samples) { antiAliasing_ = std::clamp(samples, 0, 8); }
  int AntiAliasing() const { return antiAliasing_; }

 protected:
  virtual void DrawFrame() = 0;
  virtual void PresentFrame() {}
  // Waits, when needed, to hold the target frame rate.
  virtual void PaceFrame() {}

 private:
  template <typename T>
  static void Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }

  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<LineRenderer*> lineRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<BlobShadow*> blobShadows_;
  std::vector<Camera*> cameras_;
  std::vector<DirectionalLight*> lights_;
  int targetFrameRate_ = 60;
  float renderScale_ = 1;
  int antiAliasing_ = 0;
  FrameStatistics* frameStatistics_ = nullptr;
};

// Keeps a component registered with the renderer while it is enabled.
// Components call Attach in OnEnable and Detach in OnDisable.
template <typename T>
class RenderLink {
 public:
  void Attach(T& component) {
    renderer_ = Renderer::Current();
    if (renderer_ != nullptr) renderer_->Add(component);
  }
  void Detach(T& component) {
    if (renderer_ != nullptr) renderer_->Remove(component);
    renderer_ = nullptr;
  }

 private:
  Renderer* renderer_ = nullptr;
};

}  // namespace hb
