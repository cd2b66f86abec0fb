#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace sv {

class Camera;
class GameObject;

// A list of handlers, called in the order they were added (a button's onClick, a toggle's
// onValueChanged). Handlers may add or remove listeners while it runs; the change applies from
// the next call.
template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  size_t AddListener(Handler handler) {
    handlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
  }
  void RemoveListener(size_t id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { handlers_.clear(); }

  void Invoke(Args... args) const {
    std::vector<Entry> copy = handlers_;
    for (const Entry& e : copy) {
      if (e.handler) e.handler(args...);
    }
  }

 private:
  struct Entry {
    size_t id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  size_t nextId_ = 1;
};

// What the event system tells a handler about the pointer. Positions in screen pixels,
// origin bottom-left, y up.
struct PointerEventData {
  Vec2 position;
  Vec2 pressPosition;
  // Movement since the previous drag event (drag events only). The first drag event carries
  // the whole movement since the press, so the deltas of one drag add up to its full length.
  Vec2 delta;
  Ref<GameObject> pressed;  // the object the press landed on (the raycast hit)
};

// A component that reacts to presses: down and up on it, and a click (down and up on the same
// handler without a drag in between).
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

// A component that follows drags that start on it or on an element below it.
class UiDragHandler {
 public:
  virtual ~UiDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

// A component that narrows where its element (and the elements below it) can be touched, for
// example to the outline of a collider. `eventCamera` is the screen's camera, nullptr for a
// screen drawn over everything (all of ours).
class UiRaycastFilter {
 public:
  virtual ~UiRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace sv
