/*
 * Measures text with one large master face and draws it from smaller faces, one per bucket, opened
 * on first use. Glyph picks the bucket and caches what Rasterise returns; Rasterise crops the
 * rendered picture, reserves room through GlyphPages and uploads it. Cached glyphs hold for one
 * page generation only, so Glyph compares generations before using them. SdlFontSet puts both
 * faces on the same pages and keeps them registered with Fonts while it lives.
 */
#include "platform/sdl/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/bitmap.h"

namespace sv {
namespace {

// TTF_Init and TTF_Quit are counted, so every font keeps the library up while it lives.
bool AcquireTtf(std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return false;
  }
  return true;
}

constexpr int kPad = 1;  // transparent border around every glyph in the atlas

}  // namespace

std::unique_ptr<SdlFont> SdlFont::Open(const std::filesystem::path& file, std::string& error) {
  if (!AcquireTtf(error)) return nullptr;
  TTF_Font* master = TTF_OpenFont(file.string().c_str(), kMasterSize);
  if (!master) {
    error = "cannot open font " + file.string() + ": " + TTF_GetError();
    // Gives back the count AcquireTtf took, after the error text has been read. On success the
    // font's destructor does this instead.
    TTF_Quit();
    return nullptr;
  }
  return std::unique_ptr<SdlFont>(new SdlFont(file, master));
}

std::unique_ptr<SdlFont> SdlFont::OpenSystem(FontFace face, std::string& error) {
  const char* name = face == FontFace::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  return Open(std::filesystem::path(kSystemFolder) / name, error);
}

SdlFont::SdlFont(std::filesystem::path file, TTF_Font* master)
    : file_(std::move(file)), master_(master) {
  TTF_SetFontHinting(master_, TTF_HINTING_NONE);
  TTF_SetFontKerning(master_, 1);
  const float em = static_cast<float>(kMasterSize);
  ascent_ = static_cast<float>(TTF_FontAscent(master_)) / em;
  // SDL_ttf gives the descent as a negative number below the baseline; here it is kept positive,
  // so -64 at size 256 becomes 0.25.
  descent_ = static_cast<float>(-TTF_FontDescent(master_)) / em;
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(master_)) / em;
}

SdlFont::~SdlFont() {
  // The pages go with the last font that shares them.
  for (auto& [size, bucket] : buckets_) {
    // The font is null where Glyph made the bucket but could not open its face.
    if (bucket.font) TTF_CloseFont(bucket.font);
  }
  TTF_CloseFont(master_);
  // Only after the faces are closed, since this may be the call that shuts the library down.
  TTF_Quit();
}

void SdlFont::SetTextureStore(TextureStore* store) {
  // When two fonts share pages, the second call finds the store already set and changes nothing
  // there. That font's own generation is behind by then, so its glyphs are still dropped.
  pages_->SetTextureStore(store);
  ForgetStaleGlyphs();
}

void SdlFont::SharePages(std::shared_ptr<GlyphPages> pages) {
  if (!pages) return;
  pages_ = std::move(pages);
  // Cleared without comparing generations: two separate GlyphPages can both stand at the same
  // count, and the old spots would then pass for current ones.
  for (auto& [size, bucket] : buckets_) bucket.glyphs.clear();
  pagesGeneration_ = pages_->Generation();
}

void SdlFont::ForgetStaleGlyphs() {
  if (pagesGeneration_ == pages_->Generation()) return;
  for (auto& [size, bucket] : buckets_) bucket.glyphs.clear();
  pagesGeneration_ = pages_->Generation();
}

float SdlFont::Advance(char32_t codepoint, float size) const {
  if (codepoint == '\n') return 0;
  auto it = advances_.find(codepoint);
  if (it == advances_.end()) {
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(master_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0)
      advance = 0;
    // Stored per em, so one lookup serves every size: an advance of 128 is kept as 0.5 and gives
    // 10 at size 20. A failed lookup is kept as 0 and not repeated.
    it = advances_.emplace(codepoint, static_cast<float>(advance) / kMasterSize).first;
  }
  return it->second * size;
}

float SdlFont::Kerning(char32_t previous, char32_t next, float size) const {
  int k = TTF_GetFontKerningSizeGlyphs32(master_, previous, next);
  return static_cast<float>(k) / kMasterSize * size;
}

int SdlFont::BucketFor(float pixelSize) {
  // Relies on kBuckets being in ascending order: 17 gives 24, and 200 falls through to 192.
  for (int b : kBuckets) {
    if (pixelSize <= static_cast<float>(b)) return b;
  }
  return kBuckets.back();
}

size_t SdlFont::PageCount() const {
  return pages_->PageCount();
}

bool SdlFont::Glyph(char32_t codepoint, float pixelSize, GlyphImage& out) {
  ForgetStaleGlyphs();
  // Written as a negated test so that NaN is turned away along with zero and negative sizes.
  if (!pages_->Store() || codepoint == ' ' || codepoint == '\n' || !(pixelSize > 0)) return false;
  int size = BucketFor(pixelSize);
  Bucket& bucket = buckets_[size];
  if (!bucket.font) {
    bucket.font = TTF_OpenFont(file_.string().c_str(), size);
    if (!bucket.font) {
      // One flag for all fonts and sizes, so the log gets a single line although later calls try
      // the file again.
      static bool reported = false;
      if (!reported) Log::Error("cannot open font " + file_.string() + ": " + TTF_GetError());
      reported = true;
      return false;
    }
    TTF_SetFontHinting(bucket.font, TTF_HINTING_LIGHT);
  }
  auto it = bucket.glyphs.find(codepoint);
  if (it == bucket.glyphs.end()) {
    // Blank and failed glyphs are cached too, with drawn false, so they are not rasterised again
    // on each frame.
    it = bucket.glyphs.emplace(codepoint, Rasterise(bucket, size, codepoint)).first;
  }
  if (!it->second.drawn) return false;
  out = it->second.image;
  return true;
}

SdlFont::Placed SdlFont::Rasterise(Bucket& bucket, int size, char32_t codepoint) {
  Placed placed;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_GlyphMetrics32(bucket.font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
  SDL_Surface* rendered =
      TTF_RenderGlyph32_Blended(bucket.font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return placed;
  // A fixed 32-bit format lets alphaAt take the alpha from the top eight bits of each pixel.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return placed;

  // Crop to the pixels the glyph covers.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  SDL_LockSurface(surface);
  auto alphaAt = [&](int x, int y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    uint32_t argb;
    std::memcpy(&argb, row + x * 4, 4);
    return static_cast<uint8_t>(argb >> 24);
  };
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (alphaAt(x, y) == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) {  // nothing to draw
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return placed;
  }
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  Bitmap bitmap(w + 2 * kPad, h + 2 * kPad);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bitmap.Pixel(x + kPad, y + kPad);
      p[0] = p[1] = p[2] = 255;
      p[3] = alphaAt(x + x0, y + y0);
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);

  const std::optional<GlyphPages::Spot> spot = pages_->Reserve(bitmap.width, bitmap.height);
  if (!spot) return placed;
  if (!pages_->Store()->UpdateTexture(spot->texture, spot->x, spot->y, bitmap)) return placed;
  const int ax = spot->x, ay = spot->y;

  // The rendered picture starts at the pen (or at the glyph's left edge when it reaches left
  // of the pen) and its top row is the font's ascent above the baseline.
  const float em = static_cast<float>(size);
  // With minx = -3 the picture's left column lies 3 pixels left of the pen. With minx = 2 it lies
  // at the pen, and x0 already includes the gap.
  const float originX = static_cast<float>(std::min(0, minx));
  const float ascent = static_cast<float>(TTF_FontAscent(bucket.font));
  const float page1 = 1.0f / kPageSize;
  placed.drawn = true;
  placed.image.texture = spot->texture;
  // Leaves the border out: a spot at x = 10 with a glyph 20 wide gives a left edge of 11 / 1024
  // and a width of 20 / 1024.
  placed.image.uv = {(ax + kPad) * page1, (ay + kPad) * page1, w * page1, h * page1};
  // Heights count upwards from the baseline, and y1 is the last covered row, hence the + 1. With
  // an ascent of 30, y1 = 29 puts the bottom edge on the baseline and y1 = 34 puts it 5 pixels
  // below.
  placed.image.box = {(originX + x0) / em, (ascent - static_cast<float>(y1 + 1)) / em, w / em,
                      h / em};
  return placed;
}

std::unique_ptr<SdlFontSet> SdlFontSet::Install(std::string& error) {
  auto set = std::unique_ptr<SdlFontSet>(new SdlFontSet());
  set->regular_ = SdlFont::OpenSystem(FontFace::Regular, error);
  if (!set->regular_) return nullptr;
  set->bold_ = SdlFont::OpenSystem(FontFace::Bold, error);
  if (!set->bold_) return nullptr;
  // Both faces keep their glyphs on the same pages.
  set->bold_->SharePages(set->regular_->Pages());
  // Fonts is given plain pointers while the set owns the faces, so the caller has to keep the
  // returned set alive.
  Fonts::Set(FontFace::Regular, set->regular_.get());
  Fonts::Set(FontFace::Bold, set->bold_.get());
  return set;
}

SdlFontSet::~SdlFontSet() {
  // Compared first, so that destroying an old set does not unregister the faces of one installed
  // after it.
  if (Fonts::Get(FontFace::Regular) == regular_.get()) Fonts::Set(FontFace::Regular, nullptr);
  if (Fonts::Get(FontFace::Bold) == bold_.get()) Fonts::Set(FontFace::Bold, nullptr);
}

void SdlFontSet::SetTextureStore(TextureStore* store) {
  if (regular_) regular_->SetTextureStore(store);
  if (bold_) bold_->SetTextureStore(store);
}

}  // namespace sv
