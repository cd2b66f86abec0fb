#pragma once
#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/ui/ui_affine.h"

namespace sv {

class Screen;

// The layout rectangle of an interface element, in the reference pixels of its screen (the
// 1920x1080 reference, scaled to the window). Anchors are fractions of the parent's rectangle;
// the anchored position is the pivot's offset from the anchor point; the size is the anchors'
// span plus `sizeDelta`. Rotation and scale come from the object's Transform.
//
// The element's Transform follows the layout: its local position is the pivot relative to the
// parent's pivot, and its world position is the pivot in screen pixels (origin bottom-left,
// y up), so interface objects can be moved, and colliders on them tested, in screen pixels.
// A move of the Transform made after the element was first laid out is kept, as a change of the
// anchored position.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  void Awake() override { Sync(); }
  // A panel shown again is laid out at once, before anything reads where its parts are.
  void OnEnable() override { Sync(); }

  // Anchors and pivot in one call (anchorMin = anchorMax = anchor).
  void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
  // Stretches over the whole parent, inset by `inset` on every side.
  void Stretch(float inset = 0);
  // Sets sizeDelta so the rectangle gets this size under the current anchors.
  void SetSize(Vec2 size);

  // The anchored position with any pending move of the Transform applied.
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // Size of the rectangle in reference pixels.
  Vec2 Size() const;
  // The rectangle relative to the pivot, in the element's own units.
  Rect LocalRect() const;
  // Where the pivot lies in the parent's units, relative to the parent's pivot.
  Vec2 LocalPosition() const;
  // Moves the pivot to `local` (parent's units, relative to its pivot) through the anchored
  // position, under the current anchors and pivot.
  void SetLocalPosition(Vec2 local);
  // Moves the element by a distance in screen pixels.
  void TranslateScreen(Vec2 screenDelta);

  // The element's units to screen pixels (y up).
  UiAffine LocalToScreen() const;
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> ScreenCorners() const;
  // Bounds of the corners in screen pixels.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // A screen point in the element's units (relative to the pivot); nothing when the element is
  // squashed to nothing.
  std::optional<Vec2> ScreenToLocal(Vec2 screen) const;

  // Writes the layout into the Transform (keeping any move made since the last write).
  void Sync();

 private:
  friend struct UiLayout;
  bool synced_ = false;
  Vec2 syncedLocal_;
};

// Layout of one element given its parent's: shared by queries, drawing and hit tests.
struct UiNode {
  Rect rect;  // relative to the pivot, element units
  UiAffine toScreen;
};

struct UiLayout {
  // The node of `object`: a root screen fills the window; anything else is laid out in its
  // parent (an object without a RectTransform fills its parent).
  static UiNode NodeOf(const GameObject& object);
  // The node of `object` inside a parent whose node is known. `extraScale` scales about the
  // pivot on top of the Transform's scale (the pressed look of buttons).
  static UiNode ChildNode(const UiNode& parent, const GameObject& object, float extraScale = 1);
  // The pivot of `object` in its parent's units, relative to the parent's pivot.
  static Vec2 LocalPivot(const Rect& parentRect, const GameObject& object);
  // A screen that is not inside another screen: fills the window.
  static UiNode ScreenNode(const Screen& screen);
  // Writes the layout of `object` and its descendants into their Transforms.
  static void SyncTree(GameObject& object);
  // Writes one element's pivot into its Transform, keeping a move made since the last write.
  static void SyncOne(RectTransform& rt, const Rect& parentRect);
  // Puts a root screen's Transform on the window: centre and scale factor.
  static void WriteScreenTransform(GameObject& object, const Screen& screen);
};

}  // namespace sv
