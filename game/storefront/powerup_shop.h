#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/vec2.h"

namespace sv {

class PowerupSelectedPopup;

// The grid of card slots: before its first frame it makes one slot per catalogue card as its
// child, named "Slot_<id>", filling two rows column by column (ids 0 and 1 in the first
// column, 2 and 3 in the second, ...). `offset` is the step between columns (x) and between
// the two rows (y), in the grid's reference pixels, so the grid keeps its shape at every
// window size.
class PowerupShop : public Component {
 public:
  static constexpr int kRows = 2;

  Template powerupItemSlotPrefab;  // builds one slot carrying a PowerupShopItem
  Ref<PowerupSelectedPopup> powerupSelectPopup;
  Vec2 offset;

  void Start() override;

  // Where slot `id` sits in the grid.
  static int ColumnOf(int id) { return id / kRows; }
  static int RowOf(int id) { return id % kRows; }
  // Columns the grid needs for `cards` slots.
  static int ColumnsFor(int cards) { return (cards + kRows - 1) / kRows; }
};

}  // namespace sv
