/*
 * Switches a component on and off and passes its routines and named calls to the scene's routines,
 * with Handle() naming the owner. The scene is reached through gameObject_, which is set on
 * attaching, so a constructor must not call these methods.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"

namespace sv {

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) scene().NoteWoken();
  // Before Awake or on an inactive object only the flag changes; PropagateActive reads it when the
  // object's active state changes later.
  if (!awoken_ || !gameObject_->ActiveInHierarchy()) return;
  if (enabled) {
    OnEnable();
  } else {
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return scene().routines().Start(Handle(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  scene().routines().StopAll(Handle());
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
  // The 0 is the rate, which InvokeRepeating takes from its caller.
  scene().routines().Invoke(Handle(), name, delay, 0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate,
                                std::function<void()> call) {
  scene().routines().Invoke(Handle(), name, delay, rate, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
  scene().routines().CancelInvoke(Handle(), name);
}

void Component::CancelInvoke() {
  scene().routines().CancelInvoke(Handle());
}

bool Component::IsInvoking(const std::string& name) const {
  return scene().routines().IsInvoking(Handle(), name);
}

}  // namespace sv
