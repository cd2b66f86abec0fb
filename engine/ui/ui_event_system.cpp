/*
 * Turns each frame's pointer state into press, drag and click calls on components, and finds the
 * object under a point. AfterInput first syncs the layout of the shown root screens, which the hit
 * tests then work from, and goes on to Press, Move or Release. Press picks the handlers that the
 * rest of the gesture talks to. They are kept as Ref handles and fetched again after callbacks,
 * because a callback may change what they refer to.
 */
#include "engine/ui/ui_event_system.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_parts.h"
#include "engine/ui/ui_renderer.h"

namespace sv {
namespace {

UiEventSystem* gCurrent = nullptr;

// Combines the object's enabled groups with the value from above. One group that lets touches
// through makes the object's own value false, and one with ignoreParentGroups discards the
// inherited value. So with `inherited` false, a single blocking group that ignores its parents
// gives true again.
bool GroupsBlock(const GameObject& object, bool inherited) {
  bool blocks = inherited;
  bool own = true, ignore = false, any = false;
  for (CanvasGroup* g : UiParts::Of(object).groups) {
    if (!g->Enabled()) continue;
    any = true;
    own = own && g->blocksRaycasts;
    ignore = ignore || g->ignoreParentGroups;
  }
  if (!any) return blocks;
  return ignore ? own : blocks && own;
}

// Whether every touch filter at and above `object` (up to its screen) accepts the point.
bool FiltersAccept(const GameObject& object, Vec2 p) {
  for (const GameObject* o = &object; o; o = o->transform.Parent()) {
    if (!UiParts::Of(*o).hasFilter) {
      if (UiParts::Of(*o).screen) break;
      continue;
    }
    for (auto& c : o->Components()) {
      if (!c->Enabled()) continue;
      if (auto* f = dynamic_cast<const UiRaycastFilter*>(c.get())) {
        if (!f->IsRaycastLocationValid(p, nullptr)) return false;
      }
    }
    // The screen's own filters have been asked by now; those above it have no say.
    if (UiParts::Of(*o).screen) break;
  }
  return true;
}

// Tries children before the object's own graphics, last sibling first, so the topmost element
// wins. `blocks` false rules out only this object's graphics: children are still visited, since a
// group further down may ignore its parents.
GameObject* HitNode(const GameObject& object, const UiNode& node, bool blocks, Vec2 p) {
  const UiParts& parts = UiParts::Of(object);
  blocks = GroupsBlock(object, blocks);
  std::optional<Vec2> local;
  // A map squashed flat has no inverse, so `local` stays empty. The object itself then can't be
  // hit, and an enabled mask shuts out its children too.
  if (node.toScreen.Invertible()) local = node.toScreen.Inverse().Apply(p);
  bool childrenReachable =
      !(parts.mask && parts.mask->Enabled()) || (local && node.rect.Contains(*local));
  if (childrenReachable) {
    const auto& children = object.transform.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const GameObject* child = *it;
      // Nested screens are left out because Raycast tests the shown ones as entries of their own.
      if (!child->ActiveSelf() || UiParts::Of(*child).screen) continue;
      if (GameObject* hit = HitNode(*child, UiLayout::ChildNode(node, *child), blocks, p))
        return hit;
    }
  }
  if (!blocks || !local) return nullptr;
  for (Graphic* g : parts.graphics) {
    if (!g->Enabled() || !g->raycastTarget || !g->HitLocal(*local, node.rect)) continue;
    // The filters depend on the object and the point, not on the graphic, so one refusal settles
    // it for the remaining graphics as well.
    if (!FiltersAccept(object, p)) return nullptr;
    return const_cast<GameObject*>(&object);
  }
  return nullptr;
}

// The nearest enabled component at or above `object` that is a T.
template <class T>
Component* FindHandler(GameObject* object) {
  for (GameObject* o = object; o; o = o->transform.Parent()) {
    for (auto& c : o->Components()) {
      if (c->Enabled() && dynamic_cast<T*>(c.get())) return c.get();
    }
    // Only a root screen ends the climb; from a nested screen the search goes on into the elements
    // around it.
    if (Screen* s = UiParts::Of(*o).screen; s && s->IsRoot()) break;
  }
  return nullptr;
}

// Gives nullptr both for an empty handle and for a component that isn't a T, so callers need one
// check.
template <class T>
T* As(const Ref<Component>& ref) {
  return dynamic_cast<T*>(ref.Get());
}

}  // namespace

UiEventSystem::~UiEventSystem() {
  // Another event system may have run since, and its pointer must stay.
  if (gCurrent == this) gCurrent = nullptr;
}

UiEventSystem* UiEventSystem::Current() {
  return gCurrent;
}

GameObject* UiEventSystem::Raycast(const Engine& engine, Vec2 p) {
  std::vector<Screen*> screens = Screen::ShownIn(engine);
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    Screen* screen = *it;
    GameObject& object = screen->gameObject();
    bool blocks = true;
    UiNode node;
    if (screen->IsRoot()) {
      node = UiLayout::ScreenNode(*screen);
    } else {
      node = UiLayout::NodeOf(object);
      // HitNode starts at the nested screen and never sees the groups above it, so their effect is
      // gathered here.
      for (GameObject* o = object.transform.Parent(); o; o = o->transform.Parent()) {
        for (CanvasGroup* g : UiParts::Of(*o).groups) {
          if (g->Enabled() && !g->blocksRaycasts) blocks = false;
        }
      }
    }
    if (GameObject* hit = HitNode(object, node, blocks, p)) return hit;
  }
  return nullptr;
}

PointerEventData UiEventSystem::Event(Vec2 p, Vec2 delta) const {
  PointerEventData e;
  e.position = p;
  e.pressPosition = pressPosition_;
  e.delta = delta;
  e.pressed = pressHit_;
  return e;
}

void UiEventSystem::AfterInput(Engine& engine) {
  gCurrent = this;
  for (Screen* screen : Screen::ShownIn(engine)) {
    if (screen->IsRoot()) UiLayout::SyncTree(screen->gameObject());
  }
  const Input& input = engine.input;
  Vec2 p = input.PointerPosition();
  if (input.PointerUp() && pressing_) {
    // The last press ends first; a new one may start in the same frame.
    Release(engine, p);
    if (input.PointerDown()) Press(engine, p);
  } else {
    // Without an earlier press, a tap that goes down and up within one frame is pressed here and
    // released two lines below.
    if (input.PointerDown()) Press(engine, p);
    if (pressing_ && input.PointerHeld() && !input.PointerUp()) Move(engine, p);
    if (input.PointerUp() && pressing_) Release(engine, p);
  }
  engine_ = &engine;
  pointer_ = p;
  // The cached answer belonged to the previous pointer position; PointerOverUi works it out again
  // when next asked.
  pointerOverUi_.reset();
  focus_.Update(engine);
}

bool UiEventSystem::PointerOverUi() const {
  if (!engine_) return false;
  if (!pointerOverUi_) pointerOverUi_ = Raycast(*engine_, pointer_) != nullptr;
  return *pointerOverUi_;
}

void UiEventSystem::Draw(Engine& engine) {
  if (!drawList_) return;
  Selectable* focused = focus_.Visible() ? focus_.Focused() : nullptr;
  FocusRing ring;
  if (focused) ring = {&focused->FocusTarget(), &focus_.look};
  UiRenderer::AppendScreens(engine, *drawList_, ring);
}

void UiEventSystem::Press(Engine& engine, Vec2 p) {
  pressing_ = true;
  dragging_ = false;
  pressPosition_ = lastPosition_ = p;
  GameObject* hit = Raycast(engine, p);
  pressHit_ = hit;
  // The two handlers are searched for separately, so a press on a button inside a scroller can
  // give the button the press and the scroller the drag.
  pressHandler_ = hit ? FindHandler<UiPointerHandler>(hit) : nullptr;
  dragHandler_ = hit ? FindHandler<UiDragHandler>(hit) : nullptr;
  // Fallback for a hit without a screen. Otherwise the threshold is scaled to screen pixels: 10 at
  // a scale factor of 1.5 becomes 15.
  dragThresholdPixels_ = dragThreshold;
  if (hit) {
    if (Screen* screen = hit->GetComponentInParent<Screen>())
      dragThresholdPixels_ = dragThreshold * screen->ScaleFactor();
  }
  if (auto* h = As<UiPointerHandler>(pressHandler_)) h->OnPointerDown(Event(p, {}));
}

void UiEventSystem::Move(Engine&, Vec2 p) {
  auto* drag = As<UiDragHandler>(dragHandler_);
  if (!drag) {
    lastPosition_ = p;
    return;
  }
  if (!dragging_) {
    if ((p - pressPosition_).Length() < dragThresholdPixels_) return;
    dragging_ = true;
    drag->OnBeginDrag(Event(p, {}));
    // A drag that starts on a control inside a scroller cancels that control's press.
    if (pressHandler_.Get() && pressHandler_.Get() != dragHandler_.Get()) {
      // The control gets its up call but no click, because Release finds the handle empty after
      // the reset.
      if (auto* h = As<UiPointerHandler>(pressHandler_)) h->OnPointerUp(Event(p, {}));
      pressHandler_.Reset();
    }
    // Fetched again, as the calls above may have removed the handler. The delta counts from the
    // press: pressed at (100, 100) and now at (100, 112), it is (0, 12).
    if ((drag = As<UiDragHandler>(dragHandler_))) drag->OnDrag(Event(p, p - pressPosition_));
    lastPosition_ = p;
    return;
  }
  if (p == lastPosition_) return;
  drag->OnDrag(Event(p, p - lastPosition_));
  lastPosition_ = p;
}

void UiEventSystem::Release(Engine& engine, Vec2 p) {
  if (dragging_) {
    if (auto* drag = As<UiDragHandler>(dragHandler_)) {
      // AfterInput doesn't call Move for a press that ends, so the last stretch of movement is
      // delivered here, before the end call.
      if (p != lastPosition_) drag->OnDrag(Event(p, p - lastPosition_));
      if ((drag = As<UiDragHandler>(dragHandler_))) drag->OnEndDrag(Event(p, {}));
    }
  }
  if (auto* h = As<UiPointerHandler>(pressHandler_)) {
    h->OnPointerUp(Event(p, {}));
    GameObject* hit = Raycast(engine, p);
    Component* under = hit ? FindHandler<UiPointerHandler>(hit) : nullptr;
    // Compares handlers, not hit objects: pressing a button's label and letting go over its
    // background still clicks if both lead to the same component.
    if (under && under == pressHandler_.Get()) {
      if ((h = As<UiPointerHandler>(pressHandler_))) h->OnPointerClick(Event(p, {}));
    }
  }
  // Cleared only after the callbacks, so Dragging() still returns true inside OnEndDrag.
  pressing_ = false;
  dragging_ = false;
  pressHit_.Reset();
  pressHandler_.Reset();
  dragHandler_.Reset();
}

}  // namespace sv
