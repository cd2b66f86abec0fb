#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_parts.h"

namespace sv {
namespace {

struct DrawState {
  float alpha = 1;
  std::optional<Rect> clip;
};

Rect ScreenBounds(const UiNode& node) {
  const Rect& r = node.rect;
  Vec2 pts[4] = {node.toScreen.Apply({r.x, r.y}), node.toScreen.Apply({r.x + r.w, r.y}),
                 node.toScreen.Apply({r.x, r.y + r.h}),
                 node.toScreen.Apply({r.x + r.w, r.y + r.h})};
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float ExtraScale(const GameObject& object) {
  const auto& selectables = UiParts::Of(object).selectables;
  return selectables.empty() ? 1 : selectables.front()->VisualScale();
}

void DrawNode(const GameObject& object, const UiNode& node, DrawState state, UiMesh& mesh) {
  const UiParts& parts = UiParts::Of(object);
  float own = 1;
  bool ignoreParents = false;
  for (CanvasGroup* g : parts.groups) {
    if (!g->Enabled()) continue;
    own *= g->alpha;
    ignoreParents = ignoreParents || g->ignoreParentGroups;
  }
  state.alpha = ignoreParents ? own : state.alpha * own;
  if (state.alpha <= 0) return;

  // Controls put on their look as they are drawn, so a change made this frame shows at once.
  for (Selectable* s : parts.selectables) s->ApplyLook();
  for (Graphic* g : parts.graphics) {
    if (!g->Enabled()) continue;
    mesh.toScreen = node.toScreen;
    mesh.alpha = state.alpha;
    mesh.tint = g->tint;
    mesh.clip = state.clip;
    mesh.localClip.reset();
    g->Populate(mesh, node.rect);
  }
  if (parts.mask && parts.mask->Enabled()) {
    Rect bounds = ScreenBounds(node);
    state.clip = state.clip ? Intersect(*state.clip, bounds) : bounds;
  }
  for (const GameObject* child : object.transform.Children()) {
    if (!child->ActiveSelf() || UiParts::Of(*child).screen) continue;
    DrawNode(*child, UiLayout::ChildNode(node, *child, ExtraScale(*child)), state, mesh);
  }
}

}  // namespace

void UiRenderer::AppendScreens(const Engine& engine, DrawList& list) {
  float targetHeight = engine.camera.screenSize.y;
  int depth = 0;
  for (Screen* screen : Screen::ShownIn(engine)) {
    GameObject& object = screen->gameObject();
    DrawState state;
    UiNode node;
    if (screen->IsRoot()) {
      node = UiLayout::ScreenNode(*screen);
    } else {
      node = UiLayout::NodeOf(object);
      if (GameObject* parent = object.transform.Parent())
        state.alpha = CanvasGroup::AlphaAt(*parent);
    }
    UiMesh mesh(list, targetHeight, screen->sortOrder, depth);
    DrawNode(object, node, state, mesh);
  }
}

}  // namespace sv
