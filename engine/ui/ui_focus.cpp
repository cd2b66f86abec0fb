#include "engine/ui/ui_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/ui/paged_scroller.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_parts.h"

namespace sv {
namespace {

// How much a step sideways counts against a step the asked way.
constexpr float kSidewaysWeight = 2.5f;

// The paged row a control sits on, if any, with the page that holds it.
PagedScroller* PageOf(const Selectable& s, int& page) {
  auto* scroller = s.gameObject().GetComponentInParent<PagedScroller>();
  RectTransform* content = scroller ? scroller->content.Get() : nullptr;
  if (!content) return nullptr;
  page = 0;
  for (GameObject* child : content->gameObject().transform.Children()) {
    if (!child->ActiveSelf()) continue;
    for (const GameObject* o = &s.gameObject(); o; o = o->transform.Parent()) {
      if (o == child) return scroller;
    }
    ++page;
  }
  return nullptr;
}

bool OnTarget(const Selectable& s, Vec2 target) {
  const auto* rt = s.FocusTarget().GetComponent<RectTransform>();
  if (!rt) return false;
  Rect r = rt->ScreenRect();
  if (r.w <= 0 || r.h <= 0) return false;
  if (r.x < target.x && r.y < target.y && r.x + r.w > 0 && r.y + r.h > 0) return true;
  // Outside the window: parked off screen, or on another page of a paged row, which turns to
  // it when the focus goes there.
  int page = 0;
  return PageOf(s, page) != nullptr;
}

// Turns a paged row to the page of the focused control.
void ShowPageOf(const Selectable& s) {
  int page = 0;
  if (PagedScroller* scroller = PageOf(s, page); scroller && scroller->TargetPage() != page)
    scroller->GoToPage(page);
}

void Collect(GameObject& object, Vec2 target, std::vector<Selectable*>& out) {
  for (Selectable* s : UiParts::Of(object).selectables) {
    if (s->IsInteractable() && OnTarget(*s, target)) out.push_back(s);
  }
  for (GameObject* child : object.transform.Children()) {
    if (!child->ActiveSelf() || UiParts::Of(*child).screen) continue;
    Collect(*child, target, out);
  }
}

}  // namespace

Selectable* UiFocus::Focused() const {
  return focused_.Get();
}

void UiFocus::Focus(Selectable* control) {
  focused_ = control;
}

std::vector<Selectable*> UiFocus::Candidates(const Engine& engine, Screen** screenOut) {
  std::vector<Selectable*> found;
  std::vector<Screen*> screens = Screen::ShownIn(engine);
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    Screen* screen = *it;
    if (!screen->keyboardNavigation) continue;
    Collect(screen->gameObject(), screen->TargetSize(), found);
    if (found.empty()) continue;
    if (screenOut) *screenOut = screen;
    return found;
  }
  if (screenOut) *screenOut = nullptr;
  return found;
}

Vec2 UiFocus::CentreOf(const Selectable& control) {
  const auto* rt = control.FocusTarget().GetComponent<RectTransform>();
  if (!rt) return {};
  Rect r = rt->ScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

Selectable* UiFocus::Next(const Selectable& from, Vec2 direction,
                          const std::vector<Selectable*>& candidates) {
  const Vec2 origin = CentreOf(from);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* c : candidates) {
    if (c == &from) continue;
    Vec2 v = CentreOf(*c) - origin;
    float along = v.x * direction.x + v.y * direction.y;
    if (along < 1) continue;  // not that way
    float sideways = std::fabs(v.x * direction.y - v.y * direction.x);
    float score = along + kSidewaysWeight * sideways;
    if (!best || score < bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best;
}

void UiFocus::Update(Engine& engine) {
  const Input& input = engine.input;
  if (input.PointerDown()) visible_ = false;

  Screen* screen = nullptr;
  std::vector<Selectable*> candidates = Candidates(engine, &screen);
  Selectable* focused = focused_.Get();
  bool stillThere =
      focused && std::find(candidates.begin(), candidates.end(), focused) != candidates.end();
  if (screen != screen_.Get()) screenSince_ = engine.time.unscaledTime;
  if (!stillThere || screen != screen_.Get()) {
    // A new screen on top, or the focused control went: the screen's first control.
    focused = candidates.empty() ? nullptr : candidates.front();
  }
  focused_ = focused;
  screen_ = screen;
  if (!focused) return;

  const struct {
    Key key;
    Vec2 direction;
  } moves[] = {{Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
  for (const auto& m : moves) {
    if (!input.KeyDown(m.key)) continue;
    // The first key only shows where the focus is.
    if (visible_) {
      if (Selectable* next = Next(*focused, m.direction, candidates)) {
        focused = next;
        ShowPageOf(*focused);
      }
    }
    visible_ = true;
  }
  focused_ = focused;
  if (input.KeyDown(Key::Confirm)) {
    visible_ = true;
    if (engine.time.unscaledTime - screenSince_ >= kConfirmDelay) focused->OnSubmit();
  }
}

}  // namespace sv
