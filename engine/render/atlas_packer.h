#pragma once
#include <vector>

namespace sv {

// Where one picture went: its page and the top-left of the picture itself (its padding lies
// around it), and the room it has there: its own size, or less when it is larger than a page.
struct AtlasSlot {
  int page = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct AtlasPageSize {
  int width = 0;
  int height = 0;
};

// Packs pictures into pages with a shelf packer: tallest first, each on the first shelf with
// room, a new shelf below when none has, a new page when the page is full. Every picture keeps
// `padding` free pixels on each side. No page is ever larger than `pageSize` on a side: a
// picture too large for a page gets a full page of its own and a slot cut down to it (the
// caller draws it smaller). Pages are trimmed to what they use.
class ShelfPacker {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };

  explicit ShelfPacker(int pageSize = 2048, int padding = 2)
      : pageSize_(pageSize), padding_(padding) {}

  // One slot per size, in the order given.
  std::vector<AtlasSlot> Pack(const std::vector<Size>& sizes);
  const std::vector<AtlasPageSize>& Pages() const { return pages_; }

 private:
  struct Shelf {
    int page, y, height, used;
  };
  int pageSize_;
  int padding_;
  std::vector<AtlasPageSize> pages_;
  std::vector<Shelf> shelves_;
  std::vector<int> pageFill_;  // height of the shelves of each packed page
};

}  // namespace sv
