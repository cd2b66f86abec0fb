#include "engine/render/sprite_catalogue.h"
#include "fuzz/content_file_fuzz.h"

namespace sv::fuzz {

const SpriteCatalogue& GameSprites() {
  // Read once: the headers of the SVG files never change during a run.
  static const SpriteCatalogue* sprites = [] {
    auto* catalogue = new SpriteCatalogue();
    if (catalogue->LoadArt(STARVANE_SOURCE_DIR "/assets") == 0)
      Broken("no art under " STARVANE_SOURCE_DIR "/assets");
    return catalogue;
  }();
  return *sprites;
}

}  // namespace sv::fuzz
