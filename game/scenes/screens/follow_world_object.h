#pragma once
#include <functional>

#include "engine/core/component.h"

namespace sv {

// Keeps an interface element over an object of the world: every frame its anchor goes to the
// object's viewport point. Without an object to follow the element stays where it is.
class FollowWorldObject : public Component {
 public:
  std::function<GameObject*()> target;

  void OnEnable() override { Follow(); }
  void Update() override { Follow(); }

 private:
  void Follow();
};

}  // namespace sv
