#pragma once

#include "engine/core/Engine.h"
#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavBuildSettings.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavPath.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace hb {

// The navigation mesh of the running level and the queries on it, one per
// engine (Engine::AddSystem; NavMeshSurface adds it when the program has not).
// It holds one mesh at a time: Build replaces it, Clear drops it. Main thread
// only; queries use buffers allocated with the mesh, so they do not allocate.
class NavigationSystem final : public EngineSystem {
 public:
  // Longest polygon corridor a path may use; a longer one reads Partial.
  static constexpr int kMaxPathPolygons = 1024;
  // Most corners a path reports; a path with more is cut short there.
  static constexpr int kMaxPathCorners = 256;

  NavigationSystem();
  ~NavigationSystem() override;

  // The system of the current engine, or nullptr.
  static NavigationSystem* Current();

  // Builds a mesh from `input` sized by `settings` and makes it the current
  // one. On failure it logs why (naming the bad field or stage) and keeps the
  // mesh it had. With a cache folder, a mesh built before from the same input
  // and settings is read back instead, and a new one is kept there.
  bool Build(const NavBuildInput& input, const NavBuildSettings& settings);
  // Where built meshes are kept between runs (NavMeshCache); without one
  // (the default) every Build builds.
  void KeepMeshesIn(const std::filesystem::path& folder) { cache_.emplace(folder); }
  void Clear();
  bool HasMesh() const;
  // Changes whenever the mesh is built or cleared; agents re-anchor on it.
  int Generation() const { return generation_; }
  // Settings of the current mesh.
  const NavBuildSettings& Settings() const { return settings_; }
  int PolygonCount() const;

  // Half size of the box searched around a point for the polygon under or
  // nearest to it (path ends, agents). Default (2, 4, 2).
  const Vector3& QueryExtents() const { return queryExtents_; }
  void SetQueryExtents(const Vector3& halfExtents) { queryExtents_ = halfExtents; }

  // Nearest point on the mesh within `maxDistance` of `point`. False (hit
  // untouched) when there is none.
  bool SamplePosition(const Vector3& point, float maxDistance, NavHit& hit) const;
  // Path from `from` to `to`; fills `path` and returns its status. Complete
  // only when the search was not cut short and ends on the polygon nearest to
  // `to`.
  NavPathStatus CalculatePath(const Vector3& from, const Vector3& to, NavPath& path) const;

 private:
  friend class NavAgent;
  struct Mesh;

  std::unique_ptr<Mesh> mesh_;
  std::optional<NavMeshCache> cache_;
  NavBuildSettings settings_;
  Vector3 queryExtents_{2, 4, 2};
  int generation_ = 0;
};

}  // namespace hb
