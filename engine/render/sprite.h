#pragma once
#include <string>

#include "engine/core/vec2.h"
#include "engine/render/draw_list.h"

namespace sv {

// Where a sprite's art is measured: world sprites at 100 px per world unit, interface art in
// pixels of the 1920x1080 reference screen.
enum class SpriteSpace : uint8_t { World, Ui };

// One picture from the art: its size is known from the SVG header alone, so headless runs
// get the same bounds; the texture and uv rectangle are filled in when the atlas is built.
struct Sprite {
  std::string name;
  std::string file;  // the SVG it came from; empty for sprites made in code
  SpriteSpace space = SpriteSpace::World;
  Vec2 pixelSize;          // SVG px (reference px for UI art)
  Vec2 size;               // world units: pixelSize / pixels per unit
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size, from the bottom-left; the centre by default
  TextureId texture = 0;   // 0 until the atlas is built (and in runs without a renderer)
  Rect uv{0, 0, 1, 1};     // in the texture, origin top-left, y down
  bool fallback = false;   // the visible stand-in for missing or broken art
};

}  // namespace sv
