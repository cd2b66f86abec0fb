#pragma once
#include <functional>
#include <string>

#include "engine/core/engine_core.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace sv {

class GameObject;
class Collider;
class Scene;
class Transform;

// A behaviour attached to a game object. The engine calls Awake at creation (after the whole
// template is built), Start before the first Update, Update every frame while enabled and
// active, the contact hooks from the fixed step, and OnDestroy at the end-of-frame flush.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnCollisionEnter(Collider&) {}
  virtual void OnDestroy() {}

  GameObject& gameObject() const { return *gameObject_; }
  inline Transform& transform() const;
  inline Scene& scene() const;
  inline EngineCore& engine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  inline bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Runs the routine at once up to its first suspension; it belongs to this component.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Named scheduled calls on game time.
  void Invoke(const std::string& name, float delay, std::function<void()> call);
  void InvokeRepeating(const std::string& name, float delay, float rate,
                       std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 protected:
  // For a kind whose Update does nothing and is final: the scene's update pass leaves it out.
  struct WithoutUpdate {};
  explicit Component(WithoutUpdate) : updates_(false) {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool updates_ = true;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace sv

#include "engine/core/game_object.h"

namespace sv {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
Scene& Component::scene() const {
  return gameObject_->scene();
}
EngineCore& Component::engine() const {
  return gameObject_->engine();
}
Transform& Component::transform() const {
  return gameObject_->transform;
}
bool Component::IsActiveAndEnabled() const {
  return enabled_ && gameObject_->ActiveInHierarchy();
}
}  // namespace sv
