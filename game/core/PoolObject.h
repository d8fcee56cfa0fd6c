#pragma once

#include "engine/scene/Component.h"

namespace hb {

class Entity;
class Transform;

enum class PoolObjectStatus { Active = 0, Inactive = 1 };

// Base of every pooled kind. An object returns to its pool by Inactive(); the
// pool hands out the first inactive object of a template again.
class PoolObject : public Component {
 public:
  Entity* GameObj() const { return gameObj_; }
  Transform* Transf() const { return transf_; }

  PoolObjectStatus Status = PoolObjectStatus::Active;

  // Activates the entity and marks the object in use.
  virtual void Active();
  // Deactivates the entity and marks the object free for reuse.
  virtual void Inactive();
  // Binds the object to its entity; called once, when the pool creates it.
  virtual void Setup();

 private:
  Entity* gameObj_ = nullptr;
  Transform* transf_ = nullptr;
};

}  // namespace hb
