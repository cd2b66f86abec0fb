/*
 * Keeps a registry of the living screens and works out which are shown, in what order and at what
 * scale. The constructor and destructor maintain the registry, and a shared counter numbers the
 * screens to settle equal sort orders.
 */
#include "engine/ui/screen.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/ui/ui_parts.h"

namespace sv {
namespace {
std::vector<Screen*>& Registry() {
  // Built on first use, so a screen created during static initialisation finds it ready.
  static std::vector<Screen*> screens;
  return screens;
}
uint64_t gNextSequence = 0;
}  // namespace

Screen::Screen() : sequence_(gNextSequence++) {
  Registry().push_back(this);
}

Screen::~Screen() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Screen*>& Screen::All() {
  return Registry();
}

std::vector<Screen*> Screen::ShownIn(const Engine& engine) {
  std::vector<Screen*> shown;
  for (Screen* s : Registry()) {
    if (&s->engine() == &engine && s->IsShown()) shown.push_back(s);
  }
  std::stable_sort(shown.begin(), shown.end(), [](const Screen* a, const Screen* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->sequence_ < b->sequence_;
  });
  return shown;
}

void Screen::SetShown(bool shown) {
  gameObject().SetActive(shown);
  // Hiding leaves the component enabled, but it may have been disabled separately, which would
  // keep the screen hidden.
  if (shown && !Enabled()) SetEnabled(true);
}

Vec2 Screen::TargetSize() const {
  return scene().Part<Camera>().screenSize;
}

float Screen::ScaleFactor() const {
  Vec2 target = TargetSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float s = std::min(target.x / referenceResolution.x, target.y / referenceResolution.y);
  return s > 0 ? s : 1;
}

Vec2 Screen::CanvasSize() const {
  // A 2048x1536 window scales by min(1.067, 1.422) = 1.067, giving a canvas of 1920x1440.
  return TargetSize() / ScaleFactor();
}

bool Screen::IsRoot() const {
  for (GameObject* o = transform().Parent(); o; o = o->transform.Parent()) {
    if (UiParts::Of(*o).screen) return false;
  }
  return true;
}

}  // namespace sv
