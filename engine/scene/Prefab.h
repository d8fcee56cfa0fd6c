#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace hb {

class Entity;

using PrefabId = uint32_t;

// A recipe for an entity tree. Instantiating a prefab creates its root entity
// (named after the prefab) and hands it to the build function, which sets the
// root's placement, adds components and builds children. Each prefab has a
// stable id for its lifetime; pools key their lists on it.
class Prefab {
 public:
  using BuildFunction = std::function<void(Entity& root)>;

  Prefab(std::string name, BuildFunction build) : id_(NextId()), name_(std::move(name)), build_(std::move(build)) {}
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;

  PrefabId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void Build(Entity& root) const {
    if (build_) build_(root);
  }

 private:
  static PrefabId NextId() {
    static PrefabId next = 1;
    return next++;
  }

  PrefabId id_;
  std::string name_;
  BuildFunction build_;
};

}  // namespace hb
