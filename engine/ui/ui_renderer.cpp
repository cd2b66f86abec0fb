/*
 * Walks the object tree of each shown screen and has its graphics add their quads to the draw
 * list, a parent's before its children's. Opacity, clip and focus travel down in a DrawState
 * copied at each step, so one branch cannot change what its siblings get. Every screen has a
 * UiMesh of its own, but all of them share one depth counter by reference.
 */
#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_focus.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_parts.h"

namespace sv {
namespace {

struct DrawState {
  float alpha = 1;
  std::optional<Rect> clip;
  FocusRing focus;
  float focusPulse = 1;  // the ring's breathing, 0.6 to 1
};

// The focus ring around `rect`, outside it by the look's margin.
void DrawFocusRing(const DrawState& state, const UiNode& node, UiMesh& mesh) {
  const Rect& rect = node.rect;
  const FocusLook& look = *state.focus.look;
  const float m = look.margin;
  const Rect ring{rect.x - m, rect.y - m, rect.w + 2 * m, rect.h + 2 * m};
  Color color = look.color;
  color.a *= state.focusPulse;
  mesh.toScreen = node.toScreen;
  mesh.alpha = state.alpha;
  mesh.tint = Color::White();
  mesh.clip = state.clip;
  mesh.localClip.reset();
  if (look.ring && look.border.Any()) {
    AddSlicedSprite(mesh, *look.ring, look.border, ring, color);
    return;
  }
  const float t = look.thickness;
  // The upright sides stop short of the corners, which a translucent colour would otherwise cover
  // twice. A ring 48 high with thickness 2 has upright sides 44 high.
  const Rect sides[] = {{ring.x, ring.y, ring.w, t},
                        {ring.x, ring.y + ring.h - t, ring.w, t},
                        {ring.x, ring.y + t, t, ring.h - 2 * t},
                        {ring.x + ring.w - t, ring.y + t, t, ring.h - 2 * t}};
  for (const Rect& side : sides) mesh.AddRect(0, side, {0, 0, 1, 1}, color);
}

// The upright box around the four mapped corners. All four are needed because a rotation can make
// any of them the outermost, so a turned mask clips to its box and not to its slanted outline.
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
  // Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to
  // 30 give x0 = 20, x1 = 10 and width 0.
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
  // With 0.5 from above and one group of 0.8 the result is 0.4, or 0.8 if that group ignores its
  // parents.
  state.alpha = ignoreParents ? own : state.alpha * own;
  if (state.alpha <= 0) return;

  // Controls put on their look as they are drawn, so a change made this frame shows at once.
  for (Selectable* s : parts.selectables) s->ApplyLook();
  for (Graphic* g : parts.graphics) {
    if (!g->Enabled()) continue;
    // Everything is set again for each graphic, since the mesh is shared by the whole screen and
    // still holds what the last user left in it.
    mesh.toScreen = node.toScreen;
    mesh.alpha = state.alpha;
    mesh.tint = g->tint;
    mesh.clip = state.clip;
    mesh.localClip.reset();
    g->Populate(mesh, node.rect);
  }
  // Narrowed only after the element's own graphics are drawn, so a mask cuts its children and not
  // its own picture.
  if (parts.mask && parts.mask->Enabled()) {
    Rect bounds = ScreenBounds(node);
    state.clip = state.clip ? Intersect(*state.clip, bounds) : bounds;
  }
  for (const GameObject* child : object.transform.Children()) {
    // A screen further down is left out here because AppendScreens starts a walk of its own for
    // each shown screen.
    if (!child->ActiveSelf() || UiParts::Of(*child).screen) continue;
    DrawNode(*child, UiLayout::ChildNode(node, *child, ExtraScale(*child)), state, mesh);
  }
  if (&object == state.focus.target && state.focus.look) DrawFocusRing(state, node, mesh);
}

}  // namespace

void UiRenderer::AppendScreens(const Engine& engine, DrawList& list, FocusRing focus) {
  float targetHeight = engine.camera.screenSize.y;
  int depth = 0;
  // Swings between 0.6 and 1, one breath taking 2π/5, about 1.26, of unscaledTime.
  const float pulse = 0.8f + 0.2f * static_cast<float>(std::sin(engine.time.unscaledTime * 5.0));
  for (Screen* screen : Screen::ShownIn(engine)) {
    GameObject& object = screen->gameObject();
    DrawState state;
    state.focus = focus;
    state.focusPulse = pulse;
    UiNode node;
    if (screen->IsRoot()) {
      node = UiLayout::ScreenNode(*screen);
    } else {
      node = UiLayout::NodeOf(object);
      // Asks for the parent's opacity, not the object's, because DrawNode multiplies in the
      // object's own groups and would count them twice.
      if (GameObject* parent = object.transform.Parent())
        state.alpha = CanvasGroup::AlphaAt(*parent);
    }
    UiMesh mesh(list, targetHeight, screen->sortOrder, depth);
    DrawNode(object, node, state, mesh);
  }
}

}  // namespace sv
