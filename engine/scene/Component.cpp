/*
 * Contains the failures of components and ties their routines to the engine's scheduler. A hook
 * that throws arrives at ContainFailure through InvokeHook, a routine through the callback
 * StartRoutine hands over.
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace hb {
namespace {

// "hb::Guard" rather than "N2hb5GuardE".
std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence the free deleter.
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                         &std::free);
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type.name());
}

// Rethrowing is the standard way to see what an exception_ptr holds. A null pointer, or a type not
// derived from std::exception, ends at the generic text.
std::string Describe(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "an exception of unknown type";
}

}  // namespace

void Component::ContainFailure(const char* hook, const std::exception_ptr& error) {
  if (failed_) return;
  // Set before SetEnabled, which may call OnDisable: if that throws too, the nested call returns
  // at the check above.
  failed_ = true;
  Log::Error("{} on '{}' failed in {}: {}; the component is disabled", TypeName(typeid(*this)), entity_->Path(), hook,
             Describe(error));
  StopAllRoutines();
  SetEnabled(false);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (IsDestroyed() || !entity_->ActiveInHierarchy()) {
    // The caller gets an empty handle, which StopRoutine ignores.
    Log::Warning("Routine not started: '{}' is inactive", entity_->Name());
    return {};
  }
  // The component's memory outlives its routines: destroying it stops them,
  // and it is released at the end of the frame.
  return Engine::Current().Routines().Start(
      this, std::move(routine), [this](const std::exception_ptr& error) { ContainFailure("a routine", error); });
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle) Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (Engine::Exists()) Engine::Current().Routines().StopAll(this);
}

}  // namespace hb
