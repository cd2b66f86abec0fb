/*
 * Finds the TiledImage once in Start, then advances its horizontal texture offset each frame: at
 * scrollSpeed 0.1, a 0.02 s frame adds 0.002. Without an image, Update does nothing.
 */
#include "game/presentation/scrolling_background.h"

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "game/presentation/tiled_image.h"

namespace sv {

void ScrollingBackground::Start() {
  background = GetComponent<TiledImage>();
  if (!background)
    Log::Warning("ScrollingBackground on '" + gameObject().name +
                 "': no repeating image on the object, nothing scrolls");
}

void ScrollingBackground::Update() {
  TiledImage* image = background.Get();
  if (!image) return;
  image->SetMainTextureOffset(image->MainTextureOffset() +
                              Vec2{engine().time.deltaTime * scrollSpeed, 0});
}

}  // namespace sv
