/*
 * Copies and generates pictures as plain RGBA bytes in memory. BlitExtruded writes into a bitmap
 * the caller already has, while the other two return a new one and leave their input alone. None
 * of them blends: a written pixel replaces all four bytes, alpha included.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <cstring>

namespace sv {

void BlitExtruded(Bitmap& dst, const Bitmap& src, int x, int y, int pad) {
  // An empty source would give the clamps below an upper bound under their lower one.
  if (src.Empty() || dst.Empty()) return;
  pad = std::max(pad, 0);
  for (int dy = -pad; dy < src.height + pad; ++dy) {
    int ty = y + dy;
    if (ty < 0 || ty >= dst.height) continue;
    // With pad 2 and a height of 8, dy runs from -2 to 9: -2 and -1 read row 0, 8 and 9 read row
    // 7.
    int sy = std::clamp(dy, 0, src.height - 1);
    for (int dx = -pad; dx < src.width + pad; ++dx) {
      int tx = x + dx;
      if (tx < 0 || tx >= dst.width) continue;
      int sx = std::clamp(dx, 0, src.width - 1);
      std::memcpy(dst.Pixel(tx, ty), src.Pixel(sx, sy), 4);
    }
  }
}

Bitmap WhiteSilhouette(const Bitmap& src) {
  Bitmap out;
  out.width = src.width;
  out.height = src.height;
  out.rgba.resize(src.rgba.size());
  // A pixel at a time as one word (whole atlas pages go through here at start-up): the bytes
  // R, G, B become 255 and A stays, whatever the machine's byte order.
  uint32_t whiteMask;
  const uint8_t white[4] = {255, 255, 255, 0};
  std::memcpy(&whiteMask, white, 4);
  const size_t pixels = src.rgba.size() / 4;
  for (size_t i = 0; i < pixels; ++i) {
    uint32_t word;
    std::memcpy(&word, src.rgba.data() + i * 4, 4);
    word |= whiteMask;
    std::memcpy(out.rgba.data() + i * 4, &word, 4);
  }
  return out;
}

Bitmap FallbackPicture(int width, int height) {
  Bitmap b(std::max(width, 1), std::max(height, 1));
  // A 100x40 picture gets cells of 10 and a frame of 2; the floor of 1 keeps tiny pictures from
  // dividing by zero below.
  int cell = std::max(1, std::min(b.width, b.height) / 4);
  int frame = std::max(1, std::min(b.width, b.height) / 20);
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      uint8_t* p = b.Pixel(x, y);
      bool edge = x < frame || y < frame || x >= b.width - frame || y >= b.height - frame;
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      if (edge) {
        p[0] = p[1] = p[2] = 255;
      } else if (magenta) {
        p[0] = 255, p[1] = 0, p[2] = 255;
      } else {
        p[0] = 24, p[1] = 0, p[2] = 32;
      }
      p[3] = 255;
    }
  }
  return b;
}

}  // namespace sv
