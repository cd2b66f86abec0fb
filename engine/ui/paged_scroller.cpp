/*
 * Scrolls a row of pages by keeping one offset and moving the content the opposite way. Drags
 * change the offset directly; otherwise each update eases it towards the target page that GoToPage
 * chose. Code that moves the row calls Place and then NotePage, so listeners hear of a new page
 * after the content has moved.
 */
#include "engine/ui/paged_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"

namespace sv {

int PagedScroller::PageCount() const {
  RectTransform* c = content.Get();
  if (!c) return 0;
  int count = 0;
  for (GameObject* child : c->transform().Children()) {
    if (child->ActiveSelf()) ++count;
  }
  return count;
}

float PagedScroller::Spacing() const {
  if (pageSpacing > 0) return pageSpacing;
  float w = UiLayout::NodeOf(gameObject()).rect.w;
  // The result stays above zero because page numbers come from dividing by it.
  return w > 0 ? w : 1;
}

int PagedScroller::CurrentPage() const {
  int count = PageCount();
  if (count == 0) return 0;
  int page = static_cast<int>(std::lround(offset_ / Spacing()));
  return std::clamp(page, 0, count - 1);
}

void PagedScroller::GoToPage(int page, bool instantly) {
  int count = PageCount();
  target_ = count > 0 ? std::clamp(page, 0, count - 1) : 0;
  if (instantly) {
    offset_ = target_ * Spacing();
    Place();
  }
  NotePage();
}

void PagedScroller::Start() {
  Arrange();
  Place();
  NotePage();
}

void PagedScroller::Update() {
  Arrange();
  if (!dragging_) {
    float goal = target_ * Spacing();
    float dt = engine().time.unscaledDeltaTime;
    // The exponential makes settling independent of the frame rate. At rate 12, a frame of 1/60
    // second covers about 18 percent of the gap.
    float step = 1 - std::exp(-settleRate * dt);
    offset_ += (goal - offset_) * step;
    // Easing alone only creeps closer, and IsSettled compares exactly, so the last half unit is
    // jumped.
    if (std::fabs(goal - offset_) < 0.5f) offset_ = goal;
  }
  Place();
  NotePage();
}

void PagedScroller::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  startPage_ = target_;
  startOffset_ = offset_;
}

void PagedScroller::OnDrag(const PointerEventData& e) {
  if (!dragging_) OnBeginDrag(e);
  // Screen pixels to the viewport's units.
  UiAffine toScreen = UiLayout::NodeOf(gameObject()).toScreen;
  float dx = toScreen.Inverse().ApplyVector(e.delta).x;
  float spacing = Spacing();
  float maxOffset = std::max(0, PageCount() - 1) * spacing;
  // Dragging right shows the pages to the left; a little room past either end.
  offset_ = std::clamp(offset_ - dx, -0.25f * spacing, maxOffset + 0.25f * spacing);
  Place();
  NotePage();
}

void PagedScroller::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
  float spacing = Spacing();
  float moved = (offset_ - startPage_ * spacing) / spacing;  // in pages, + towards later pages
  int page = static_cast<int>(std::lround(offset_ / spacing));
  // With pages 1000 apart and a fraction of 0.2, a drag from page 1 released at 1250 still rounds
  // to 1, but 0.25 is past the fraction and turns to page 2. At 1150 it returns to page 1.
  // GoToPage clamps a turn past either end.
  if (page == startPage_ && moved > turnFraction) page = startPage_ + 1;
  if (page == startPage_ && moved < -turnFraction) page = startPage_ - 1;
  GoToPage(page);
}

void PagedScroller::Arrange() {
  RectTransform* c = content.Get();
  if (!c || !arrangePages) return;
  float spacing = Spacing();
  int i = 0;
  for (GameObject* child : c->transform().Children()) {
    // Hidden children take no slot, which keeps positions in step with PageCount.
    if (!child->ActiveSelf()) continue;
    if (auto* page = child->GetComponent<RectTransform>()) {
      page->anchorMin = page->anchorMax = {0.5f, 0.5f};
      page->SetAnchoredPosition({i * spacing, page->AnchoredPosition().y});
    }
    ++i;
  }
}

void PagedScroller::Place() {
  RectTransform* c = content.Get();
  if (!c) return;
  c->anchorMin = c->anchorMax = {0.5f, 0.5f};
  c->SetAnchoredPosition({-offset_, c->AnchoredPosition().y});
}

void PagedScroller::NotePage() {
  int page = CurrentPage();
  if (page == reportedPage_) return;
  // The initial -1 lets the first page be recorded without an event.
  bool first = reportedPage_ < 0;
  reportedPage_ = page;
  if (!first) onPageChanged.Invoke(page);
}

}  // namespace sv
