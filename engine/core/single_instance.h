#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"

namespace sv {

// For a component of which one copy serves the whole life of the app: the first one created
// becomes Instance() and its object survives scene loads; a newcomer that finds the place
// taken destroys its own object. Derive as `class T : public Component, public
// SingleInstance<T>` and call ClaimInstance(*this) first in Awake.
template <class T>
class SingleInstance {
 public:
  static T* Instance() { return instance_.Get(); }

 protected:
  // False for a newcomer, whose object is then on its way out.
  static bool ClaimInstance(T& self) {
    if (instance_.Alive() && instance_.Get() != &self) {
      self.scene().Destroy(&self.gameObject());
      return false;
    }
    instance_ = &self;
    self.scene().DontDestroyOnLoad(&self.gameObject());
    return true;
  }
  static bool IsInstance(const T& self) { return instance_.Get() == &self; }
  static void ForgetInstance() { instance_.Reset(); }

 private:
  static inline Ref<T> instance_;
};

}  // namespace sv
