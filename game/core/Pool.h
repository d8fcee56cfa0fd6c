#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PoolObject.h"

#include <map>
#include <vector>

namespace hb {

// Object pool keyed by prefab. Each prefab's list keeps creation order and only
// grows, to the peak number of its objects in use at once. Taking walks the
// list oldest first and reuses the first inactive object.
class Pool {
 public:
  // An active object made from `prefab` (whose root carries a T), or nullptr
  // when `prefab` is absent.
  template <typename T>
  T* GetObj(const Prefab* prefab) {
    if (prefab == nullptr) return nullptr;
    std::vector<Ref<PoolObject>>& list = poolDict[prefab->Id()];
    for (const Ref<PoolObject>& ref : list) {
      PoolObject* object = ref.Get();
      if (object == nullptr || object->Status != PoolObjectStatus::Inactive) continue;
      object->Active();
      return static_cast<T*>(object);
    }
    Entity* entity = Engine::Current().Scenes().ActiveScene().Instantiate(*prefab);
    if (entity == nullptr) return nullptr;
    T* object = entity->GetComponent<T>();
    if (object == nullptr) {
      Log::Error("Pool: prefab '{}' has no component of the requested kind at its root", prefab->Name());
      DestroyImmediate(*entity);
      return nullptr;
    }
    object->Setup();
    object->Active();
    list.emplace_back(object);
    return object;
  }

  // As GetObj(prefab), then made a child of `parent`, keeping its world position.
  template <typename T>
  T* GetObj(const Prefab* prefab, Transform* parent) {
    T* object = GetObj<T>(prefab);
    if (object != nullptr) object->GetTransform().SetParent(parent, true);
    return object;
  }

  // Prefab id -> the objects made from it, oldest first.
  std::map<PrefabId, std::vector<Ref<PoolObject>>> poolDict;
};

}  // namespace hb
