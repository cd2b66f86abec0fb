#include "engine/render/bitmap.h"

#include <algorithm>
#include <cstring>

namespace sv {

void BlitExtruded(Bitmap& dst, const Bitmap& src, int x, int y, int pad) {
  if (src.Empty() || dst.Empty()) return;
  pad = std::max(pad, 0);
  for (int dy = -pad; dy < src.height + pad; ++dy) {
    int ty = y + dy;
    if (ty < 0 || ty >= dst.height) continue;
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
  Bitmap out = src;
  for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
  }
  return out;
}

Bitmap FallbackPicture(int width, int height) {
  Bitmap b(std::max(width, 1), std::max(height, 1));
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
