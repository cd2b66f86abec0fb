#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"

namespace sv {

// A horizontal row of pages seen through this element (the viewport): drag to scroll, and on
// release it settles on a page: the next or previous one when the drag went past
// `turnFraction` of a page, otherwise the nearest. The pages are the active children of
// `content`, laid side by side `pageSpacing` apart (0: the viewport's width).
class PagedScroller : public Component, public UiDragHandler {
 public:
  Ref<RectTransform> content;
  float pageSpacing = 0;
  // Part of a page a drag must cover to turn to the next page on release.
  float turnFraction = 0.2f;
  // How fast the row settles: the remaining distance shrinks by e^-settleRate per second
  // (real time, so the shop scrolls even while the game stands still).
  float settleRate = 12;
  // Place the pages side by side (off: the scene places them).
  bool arrangePages = true;
  // Tells the new page whenever the current page changes.
  UiEvent<int> onPageChanged;

  int PageCount() const;
  // The page nearest the current scroll position.
  int CurrentPage() const;
  // The page the row is settling on.
  int TargetPage() const { return target_; }
  // Scroll position in reference pixels: page i sits at i × Spacing().
  float Offset() const { return offset_; }
  float Spacing() const;
  bool IsSettled() const { return !dragging_ && offset_ == target_ * Spacing(); }

  // Scrolls to `page` (clamped), at once or settling there.
  void GoToPage(int page, bool instantly = false);
  void NextPage() { GoToPage(target_ + 1); }
  void PreviousPage() { GoToPage(target_ - 1); }

  void Start() override;
  void Update() override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

 private:
  void Arrange();
  void Place();
  void NotePage();

  float offset_ = 0;
  int target_ = 0;
  int startPage_ = 0;
  float startOffset_ = 0;
  bool dragging_ = false;
  int reportedPage_ = -1;
};

}  // namespace sv
