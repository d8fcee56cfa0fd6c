/*
 * Switches a pooled entity on and off together with its Status; until Setup binds the entity, only
 * Status changes.
 */
#include "game/core/PoolObject.h"

#include "engine/scene/Entity.h"

namespace hb {

void PoolObject::Active() {
  if (gameObj_ != nullptr) gameObj_->SetActive(true);
  Status = PoolObjectStatus::Active;
}

void PoolObject::Inactive() {
  if (gameObj_ != nullptr) gameObj_->SetActive(false);
  Status = PoolObjectStatus::Inactive;
}

void PoolObject::Setup() {
  gameObj_ = &GetEntity();
  transf_ = &GetTransform();
  Status = PoolObjectStatus::Active;
}

}  // namespace hb
