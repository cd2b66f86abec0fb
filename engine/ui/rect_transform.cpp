/*
 * Works out where interface elements lie from anchors, pivots and sizes, and writes the result
 * into their Transforms. Queries climb through NodeOf to the nearest root screen, or to the
 * topmost object, and build each node from its parent's with ChildNode on the way back. Syncing
 * runs from parents to children, and SyncOne remembers the position it wrote so that a later move
 * of the Transform can be noticed. A root screen takes its node from the window, so nothing above
 * it affects the layout.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_parts.h"

namespace sv {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

const Screen* RootScreenOf(const GameObject& object) {
  const Screen* screen = UiParts::Of(object).screen;
  return screen && screen->IsRoot() ? screen : nullptr;
}

Vec2 ParentSize(const Rect& r) {
  return {r.w, r.h};
}

}  // namespace

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-2 * inset, -2 * inset};
  SetAnchoredPosition({0, 0});
}

void RectTransform::SetSize(Vec2 size) {
  const GameObject* parent = transform().Parent();
  Vec2 parentSize = parent ? ParentSize(UiLayout::NodeOf(*parent).rect) : Vec2{};
  // Solves size = anchor span times parent size + sizeDelta. With anchors 0 to 0.5 in a parent 400
  // wide, a width of 250 needs a delta of 50.
  sizeDelta = size - Mul(anchorMax - anchorMin, parentSize);
}

Vec2 RectTransform::AnchoredPosition() const {
  // Before the first sync there is no written position to compare with, so the Transform is
  // ignored.
  if (!synced_) return anchoredPosition;
  return anchoredPosition + (transform().localPosition - syncedLocal_);
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  // Subtracts the pending move that AnchoredPosition() adds back. With 10 stored and 30 pending,
  // setting 50 stores 20, and reading gives 50.
  anchoredPosition = position - (AnchoredPosition() - anchoredPosition);
}

Vec2 RectTransform::Size() const {
  return {LocalRect().w, LocalRect().h};
}

Rect RectTransform::LocalRect() const {
  return UiLayout::NodeOf(gameObject()).rect;
}

Vec2 RectTransform::LocalPosition() const {
  const GameObject* parent = transform().Parent();
  Rect parentRect = parent ? UiLayout::NodeOf(*parent).rect : Rect{};
  return UiLayout::LocalPivot(parentRect, gameObject());
}

void RectTransform::SetLocalPosition(Vec2 local) {
  // The pivot moves one for one with the anchored position, so adding the difference works under
  // any anchors.
  anchoredPosition += local - LocalPosition();
}

void RectTransform::TranslateScreen(Vec2 screenDelta) {
  const GameObject* parent = transform().Parent();
  UiAffine parentToScreen = parent ? UiLayout::NodeOf(*parent).toScreen : UiAffine{};
  // The anchored position is in the parent's units, so the parent's transform is undone: at scale
  // 2, 10 pixels become 5 units.
  anchoredPosition += parentToScreen.Inverse().ApplyVector(screenDelta);
}

UiAffine RectTransform::LocalToScreen() const {
  return UiLayout::NodeOf(gameObject()).toScreen;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  UiNode node = UiLayout::NodeOf(gameObject());
  const Rect& r = node.rect;
  return {node.toScreen.Apply({r.x, r.y}), node.toScreen.Apply({r.x, r.y + r.h}),
          node.toScreen.Apply({r.x + r.w, r.y + r.h}), node.toScreen.Apply({r.x + r.w, r.y})};
}

Rect RectTransform::ScreenRect() const {
  auto corners = ScreenCorners();
  Vec2 lo = corners[0], hi = corners[0];
  for (Vec2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  UiNode node = UiLayout::NodeOf(gameObject());
  // An element scaled to zero has no inverse and so contains no point.
  if (!node.toScreen.Invertible()) return false;
  return node.rect.Contains(node.toScreen.Inverse().Apply(screen));
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
  UiAffine m = LocalToScreen();
  if (!m.Invertible()) return std::nullopt;
  return m.Inverse().Apply(screen);
}

void RectTransform::Sync() {
  // Lay out the chain from the topmost ancestor down to this element.
  std::vector<GameObject*> chain;
  for (GameObject* o = &gameObject(); o; o = o->transform.Parent()) {
    chain.push_back(o);
    if (RootScreenOf(*o)) break;
  }
  // Parents must come first, since each element is laid out in its parent's rectangle.
  std::reverse(chain.begin(), chain.end());
  UiNode parent;
  for (GameObject* o : chain) {
    if (const Screen* screen = RootScreenOf(*o)) {
      UiLayout::WriteScreenTransform(*o, *screen);
      parent = UiLayout::ScreenNode(*screen);
      continue;
    }
    if (RectTransform* rt = UiParts::Of(*o).rect) UiLayout::SyncOne(*rt, parent.rect);
    parent = UiLayout::ChildNode(parent, *o);
  }
}

void UiLayout::SyncOne(RectTransform& rt, const Rect& parentRect) {
  rt.anchoredPosition = rt.AnchoredPosition();
  Vec2 local = LocalPivot(parentRect, rt.gameObject());
  rt.transform().localPosition = local;
  rt.syncedLocal_ = local;
  rt.synced_ = true;
}

void UiLayout::WriteScreenTransform(GameObject& object, const Screen& screen) {
  Transform& t = object.transform;
  Vec2 centre = screen.TargetSize() * 0.5f;
  float s = screen.ScaleFactor();
  if (GameObject* parent = t.Parent()) {
    t.SetPosition(centre);
    t.SetRotation(0);
    Vec2 lossy = parent->transform.LossyScale();
    // Cancels the scale inherited from the parent: a factor of 2 under a parent scaled by 4 needs
    // a local scale of 0.5. A zero parent scale cannot be divided out, so the plain factor is
    // used.
    t.localScale = {lossy.x != 0 ? s / lossy.x : s, lossy.y != 0 ? s / lossy.y : s};
  } else {
    t.localPosition = centre;
    t.localRotation = 0;
    t.localScale = {s, s};
  }
}

Vec2 UiLayout::LocalPivot(const Rect& parentRect, const GameObject& object) {
  const RectTransform* rt = UiParts::Of(object).rect;
  if (!rt) return object.transform.localPosition;
  Vec2 parentMin{parentRect.x, parentRect.y};
  Vec2 parentSize = ParentSize(parentRect);
  // The pivot also picks the point within the anchor span: anchors 0 to 1 with pivot 0.5 give the
  // parent's middle.
  Vec2 anchorAt = rt->anchorMin + Mul(rt->anchorMax - rt->anchorMin, rt->pivot);
  return parentMin + Mul(anchorAt, parentSize) + rt->AnchoredPosition();
}

UiNode UiLayout::ChildNode(const UiNode& parent, const GameObject& object, float extraScale) {
  UiNode node;
  Vec2 local = LocalPivot(parent.rect, object);
  if (const RectTransform* rt = UiParts::Of(object).rect) {
    Vec2 size = Mul(rt->anchorMax - rt->anchorMin, ParentSize(parent.rect)) + rt->sizeDelta;
    // The rectangle is measured from the pivot: a width of 100 with pivot 0.25 runs from -25 to
    // 75.
    node.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  } else {
    // Shifting by the local position keeps the parent's area: if the parent starts at -200 and
    // this object sits at 50, its rectangle starts at -250.
    node.rect = {parent.rect.x - local.x, parent.rect.y - local.y, parent.rect.w, parent.rect.h};
  }
  const Transform& t = object.transform;
  // Applied from right to left: scale and rotation act about the pivot before it is moved into the
  // parent, so extraScale does not shift the pivot.
  node.toScreen = parent.toScreen * UiAffine::Translation(local) *
                  UiAffine::Rotation(t.localRotation) *
                  UiAffine::Scaling(t.localScale * extraScale);
  return node;
}

UiNode UiLayout::ScreenNode(const Screen& screen) {
  Vec2 canvas = screen.CanvasSize();
  float s = screen.ScaleFactor();
  UiNode node;
  node.rect = {-canvas.x * 0.5f, -canvas.y * 0.5f, canvas.x, canvas.y};
  node.toScreen = UiAffine::Translation(screen.TargetSize() * 0.5f) * UiAffine::Scaling({s, s});
  return node;
}

UiNode UiLayout::NodeOf(const GameObject& object) {
  if (const Screen* screen = RootScreenOf(object)) return ScreenNode(*screen);
  const GameObject* parent = object.transform.Parent();
  // Nothing is cached, so each call climbs the ancestors again and costs more the deeper the
  // object is.
  return ChildNode(parent ? NodeOf(*parent) : UiNode{}, object);
}

namespace {

void SyncChildren(GameObject& object, const Rect& rect) {
  for (GameObject* child : object.transform.Children()) {
    // Hidden panels are laid out when they are shown again (RectTransform::OnEnable): the
    // game keeps many screens built and hidden, and walking them every frame was most of the
    // interface's cost.
    if (!child->ActiveSelf()) continue;
    // A root screen inside the tree ignores the rectangle passed down and starts again from the
    // window.
    if (RootScreenOf(*child)) {
      UiLayout::SyncTree(*child);
      continue;
    }
    // The element is written before its children because a root screen further down reads its
    // parent's world scale.
    if (RectTransform* rt = UiParts::Of(*child).rect) UiLayout::SyncOne(*rt, rect);
    // Only the rectangle of the result is used, so a default screen transform is enough.
    SyncChildren(*child, UiLayout::ChildNode(UiNode{rect, {}}, *child).rect);
  }
}

}  // namespace

void UiLayout::SyncTree(GameObject& object) {
  if (const Screen* screen = RootScreenOf(object)) WriteScreenTransform(object, *screen);
  SyncChildren(object, NodeOf(object).rect);
}

}  // namespace sv
