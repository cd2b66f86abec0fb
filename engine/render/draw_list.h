#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/vec2.h"

namespace sv {

// A texture the backend owns (an atlas page, the glyph atlas). 0 means "no texture":
// the quad is filled with its vertex colours.
using TextureId = uint32_t;

// How a quad's texels are turned into colour.
enum class Material : uint8_t {
  Default,     // texel times vertex colour, alpha blended
  WhiteFlash,  // the silhouette drawn white (hit flash), alpha from the texel
  Additive,    // glows and sparks
};

struct DrawVertex {
  Vec2 position;  // target pixels, origin top-left, y down
  Vec2 uv;        // 0..1 in the texture
  Color color;
};

// One textured quad: vertices in order top-left, top-right, bottom-right, bottom-left.
struct DrawQuad {
  TextureId texture = 0;
  Material material = Material::Default;
  DrawVertex v[4];
};

// Everything one frame draws, in submission order after sorting by layer. World sprites
// are sorted by their sorting order; every UI screen draws above the world.
class DrawList {
 public:
  void Clear() {
    quads_.clear();
    keys_.clear();
  }
  // `layer` orders quads; equal layers keep submission order.
  void Add(int64_t layer, const DrawQuad& quad) {
    keys_.push_back({layer, static_cast<uint32_t>(quads_.size())});
    quads_.push_back(quad);
  }
  size_t Size() const { return quads_.size(); }
  const std::vector<DrawQuad>& Quads() const { return quads_; }

  // Indices of the quads in draw order (stable by layer).
  std::vector<uint32_t> Order() const;
  // The same into `order`, reusing its memory: the renderer asks every frame.
  void Order(std::vector<uint32_t>& order) const;

  // Layer keys: world sprites use their sorting order; screens sit far above.
  static int64_t WorldLayer(int sortingOrder) { return static_cast<int64_t>(sortingOrder); }
  static int64_t ScreenLayer(int screenOrder, int depth) {
    return (int64_t{1} << 40) + (static_cast<int64_t>(screenOrder) << 20) + depth;
  }

 private:
  struct Key {
    int64_t layer;
    uint32_t index;
  };
  // Sorts keys_[0, count) into order[0, count).
  void SortPrefix(size_t count, std::vector<uint32_t>& order) const;

  std::vector<DrawQuad> quads_;
  std::vector<Key> keys_;
  // Scratch of the sort, kept between frames.
  mutable std::vector<uint8_t> bucketOf_;
  mutable std::vector<Key> sorted_;
};

}  // namespace sv
