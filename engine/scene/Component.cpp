#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

namespace hb {

RoutineHandle Component::StartRoutine(Routine routine) {
  if (IsDestroyed() || !entity_->ActiveInHierarchy()) {
    Log::Warning("Routine not started: '{}' is inactive", entity_->Name());
    return {};
  }
  return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle) Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (Engine::Exists()) Engine::Current().Routines().StopAll(this);
}

}  // namespace hb
