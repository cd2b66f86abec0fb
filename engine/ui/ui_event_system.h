#pragma once
#include <optional>

#include "engine/core/handle.h"
#include "engine/frame/engine.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_focus.h"

namespace sv {

class Component;
class DrawList;
class GameObject;

// Delivers the pointer to the interface every frame, right after input is read: presses,
// clicks (down and up on the same control, no drag in between) and drags go to the topmost
// element under the pointer on the shown screens, highest sort order first. Touches on hidden
// screens, on elements whose group blocks no touches, or outside a touch filter's shape pass
// through. Also draws the screens into a draw list, if given one.
class UiEventSystem : public EngineSystem {
 public:
  explicit UiEventSystem(DrawList* drawList = nullptr) : drawList_(drawList) {}
  ~UiEventSystem() override;

  // How far the pointer must move from the press, in reference pixels of the pressed
  // element's screen, before a drag starts.
  float dragThreshold = 10;

  void SetDrawList(DrawList* list) { drawList_ = list; }

  void AfterInput(Engine& engine) override;
  void Draw(Engine& engine) override;

  // Whether the pointer is over an element that takes touches (this frame). Worked out when
  // asked: few frames need it, and a hit test of every shown screen each frame is not free.
  bool PointerOverUi() const;
  bool Dragging() const { return dragging_; }
  // The keyboard and gamepad focus on the shown screens.
  UiFocus& Focus() { return focus_; }
  const UiFocus& Focus() const { return focus_; }

  // The topmost element that takes touches at `screenPoint` (pixels, y up), or nullptr.
  static GameObject* Raycast(const Engine& engine, Vec2 screenPoint);

  // The event system of the running frame (or the last one that ran), or nullptr.
  static UiEventSystem* Current();

 private:
  void Press(Engine& engine, Vec2 p);
  void Move(Engine& engine, Vec2 p);
  void Release(Engine& engine, Vec2 p);
  PointerEventData Event(Vec2 p, Vec2 delta) const;

  DrawList* drawList_ = nullptr;
  UiFocus focus_;
  const Engine* engine_ = nullptr;             // of the last frame's input
  Vec2 pointer_;                               // where the pointer was then
  mutable std::optional<bool> pointerOverUi_;  // once asked this frame
  bool pressing_ = false;
  bool dragging_ = false;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  float dragThresholdPixels_ = 10;
  Ref<GameObject> pressHit_;
  Ref<Component> pressHandler_;
  Ref<Component> dragHandler_;
};

}  // namespace sv
