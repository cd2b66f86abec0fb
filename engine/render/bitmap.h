#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sv {

// Straight (not premultiplied) RGBA pixels, 4 bytes each, rows from the top.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* Pixel(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

// Copies `src` into `dst` with its top-left at (x, y) and repeats its edge pixels `pad` pixels
// outwards, so filtering at a sprite's border never picks up a neighbour. Parts falling outside
// `dst` are cut off.
void BlitExtruded(Bitmap& dst, const Bitmap& src, int x, int y, int pad);

// The same shape in white: colour set to white, alpha kept (the hit-flash look).
Bitmap WhiteSilhouette(const Bitmap& src);

// A checkerboard in magenta and near-black with a white frame: the stand-in for missing art.
Bitmap FallbackPicture(int width, int height);

}  // namespace sv
