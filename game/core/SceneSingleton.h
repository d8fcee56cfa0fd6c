#pragma once

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"

namespace hb {

// Base of every manager component: Instance() is the T of the loaded scenes.
// The cached instance counts as absent once destroyed, so after a scene reload
// the first access finds the new scene's manager.
template <typename T>
class SceneSingleton : public Component {
 public:
  static T* Instance() {
    if (!instance) instance.Reset(Engine::Current().Scenes().FindFirst<T>());
    return instance.Get();
  }

 private:
  static inline Ref<T> instance;
};

}  // namespace hb
