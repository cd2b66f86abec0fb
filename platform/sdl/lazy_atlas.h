#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/texture_store.h"
#include "platform/sdl/sprite_atlas.h"

namespace sv {

// The sprite atlas of a window, drawn as the game needs it: the layout comes from the sprites'
// sizes, every page texture exists from the start and every sprite points at its place, but a
// picture is drawn only when a frame is about to show it (DrawUsed), or in the frames after,
// a few at a time (DrawSome), until all are there. Then the pages go to the cache, and their
// copies in memory are let go. A cache that holds the atlas fills every page at once.
class LazyAtlas {
 public:
  LazyAtlas(SpriteCatalogue& catalogue, TextureStore& store, const AtlasOptions& options);
  ~LazyAtlas();
  LazyAtlas(const LazyAtlas&) = delete;
  LazyAtlas& operator=(const LazyAtlas&) = delete;

  // Every picture drawn, and every world page's white silhouette made.
  bool Complete() const { return left_ == 0 && silhouettesLeft_.empty(); }
  int PicturesLeft() const { return left_; }
  // True while pictures on `texture` are still to be drawn.
  bool Waiting(TextureId texture) const;
  // Draws the pictures under the point `uv` (in the texture, 0..1) of `texture` that are not
  // drawn yet: a quad about to be drawn calls it with its centre.
  void DrawUsed(TextureId texture, float u, float v);
  // Draws pictures still missing, the ones that take longest first, until `budgetMs` has been
  // spent (always at least one); then makes the silhouettes of the world pages (the hit
  // flash), one a call. No frame before them flashes: the menu draws none.
  void DrawSome(double budgetMs);
  void DrawAll();

  const AtlasReport& Report() const { return report_; }
  // Waits until finished pages are in the cache.
  void FinishSaving() { report_.FinishSaving(); }

 private:
  void Draw(size_t entry);
  void Finish();
  // The world pages wait for their silhouettes with their pixels.
  void QueueSilhouettes(std::vector<Bitmap> pages);

  TextureStore& store_;
  AtlasOptions options_;
  AtlasLayout layout_;
  std::vector<TextureId> textures_;
  std::vector<bool> drawn_;
  std::vector<std::vector<size_t>> waitingOnPage_;  // entries not drawn yet, per page
  std::vector<size_t> order_;                       // entries by area, largest first
  size_t next_ = 0;                                 // in order_
  int left_ = 0;
  std::vector<std::pair<size_t, Bitmap>> silhouettesLeft_;  // page, pixels
  AtlasReport report_;
};

}  // namespace sv
