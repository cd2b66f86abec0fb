#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/ui/ui_events.h"

namespace sv {

class Image;
class RectTransform;
class Screen;

// The axis a simple popup slides along.
enum class EDirection : int32_t { Horizontal = 0, Vertical = 1 };

// The motion of the shop's popups: the content panel slides between a closed and an open
// position (optionally scaling on the way), a black overlay darkens in step, and a panel the
// player drags and lets go settles open or closed by how far it got. Positions are anchored
// positions of `content` in the screen's reference pixels; speeds in reference pixels per game
// second, so a frozen game freezes its popups too.
class SlidePopupUI : public Component, public UiDragHandler {
 public:
  bool startsOpen = false;
  // True while the panel is anywhere off its closed position; read-only for others.
  bool isOpen = false;
  EDirection direction = EDirection::Horizontal;
  Ref<Screen> canvas;                 // converts drag pixels into reference pixels
  Ref<RectTransform> content;         // the moving panel, switched off when fully closed
  Ref<Image> backgroundBlackOverlay;  // optional darkening behind the panel
  bool canDrag = true;
  float openSpeed = 800;
  float closeSpeed = 800;
  // Fraction of the way from closed to open at or above which a released panel settles open.
  float minOpenPosition = 0;
  bool advancedTransform = false;
  float openPosition = 0;
  float closedPosition = 0;
  Vec2 advanced_openPosition;
  Vec2 advanced_closedPosition;
  Vec2 advanced_openScale{1, 1};
  Vec2 advanced_closedScale{1, 1};

  void Open();
  void Close();
  bool IsOpening() const { return isOpening_; }
  bool IsClosing() const { return isClosing_; }
  // 0 at the closed position, 1 at the open one; 0 while the panel is switched off.
  float PositionPercentage() const;

  void Start() override;
  void Update() override;
  void OnDrag(const PointerEventData& e) override;

 private:
  Vec2 ClosedTarget() const;
  Vec2 OpenTarget() const;
  float AxisCoordinate() const;

  bool isOpening_ = false;
  bool isClosing_ = false;
};

}  // namespace sv
