#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <map>
#include <string>

namespace hb {

class Entity;

// Keeps a root entity alive across scene loads. Of every root entity carrying
// it, only the first of each name lives on; later copies (the one in a reloaded
// scene) destroy themselves at once.
class GlobalData : public Component {
 public:
  void Awake() override;

  // Entity name -> the surviving entity. A destroyed entry counts as absent.
  static inline std::map<std::string, Ref<Entity>> cache;
};

}  // namespace hb
