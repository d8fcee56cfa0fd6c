/*
 * Awake decides by name alone which entity lives on; DontDestroyOnLoad is asked for roots only,
 * but the name check applies to child entities too.
 */
#include "game/core/GlobalData.h"

#include "engine/core/Engine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace hb {

void GlobalData::Awake() {
  Entity& entity = GetEntity();
  if (entity.Parent() == nullptr) Engine::Current().Scenes().DontDestroyOnLoad(entity);
  auto it = cache.find(entity.Name());
  // The Ref is tested as well, since an entry can outlast its entity.
  if (it != cache.end() && it->second) {
    DestroyImmediate(entity);
    return;
  }
  cache[entity.Name()] = Ref<Entity>(&entity);
}

}  // namespace hb
