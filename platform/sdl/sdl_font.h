#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture_store.h"
#include "engine/ui/font.h"
#include "platform/sdl/glyph_pages.h"

struct _TTF_Font;

namespace sv {

// A TrueType face through SDL2_ttf. Layout metrics come from one large master size scaled
// linearly, so a label lays out the same at every window size and in headless runs (SDL_ttf
// needs no window). Glyph pictures are rasterised per size bucket into atlas pages of the
// texture store; without a store (headless) nothing is drawn.
class SdlFont : public Font {
 public:
  static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";
  static constexpr int kMasterSize = 256;
  static constexpr int kPageSize = GlyphPages::kPageSize;
  // Pixel sizes glyphs are rasterised at; a glyph is drawn from the smallest bucket at least
  // as large as it appears (the largest bucket beyond that).
  static constexpr std::array<int, 8> kBuckets = {16, 24, 32, 48, 64, 96, 128, 192};

  // Opens a font file. Nothing, with `error` naming the file and the reason, when it cannot.
  static std::unique_ptr<SdlFont> Open(const std::filesystem::path& file, std::string& error);
  // DejaVu Sans (Bold for the Bold face) from the system font folder.
  static std::unique_ptr<SdlFont> OpenSystem(FontFace face, std::string& error);
  ~SdlFont() override;
  SdlFont(const SdlFont&) = delete;
  SdlFont& operator=(const SdlFont&) = delete;

  // Where glyph atlas pages go; nullptr stops drawing (metrics still work). Pages made in an
  // earlier store are forgotten.
  void SetTextureStore(TextureStore* store);
  // Keeps this font's glyphs on `pages`, which other fonts may share: they share its store too.
  void SharePages(std::shared_ptr<GlyphPages> pages);
  const std::shared_ptr<GlyphPages>& Pages() const { return pages_; }

  float Advance(char32_t codepoint, float size) const override;
  float Kerning(char32_t previous, char32_t next, float size) const override;
  float Ascent(float size) const override { return ascent_ * size; }
  float Descent(float size) const override { return descent_ * size; }
  float LineHeight(float size) const override { return lineHeight_ * size; }
  bool Glyph(char32_t codepoint, float pixelSize, GlyphImage& out) override;

  // Atlas pages made so far (all buckets, and the fonts sharing them).
  size_t PageCount() const;
  static int BucketFor(float pixelSize);

 private:
  SdlFont(std::filesystem::path file, _TTF_Font* master);
  struct Placed {
    bool drawn = false;  // false: no picture (blank glyph or failure)
    GlyphImage image;
  };
  struct Bucket {
    _TTF_Font* font = nullptr;
    std::unordered_map<char32_t, Placed> glyphs;
  };
  Placed Rasterise(Bucket& bucket, int size, char32_t codepoint);

  std::filesystem::path file_;
  _TTF_Font* master_;
  float ascent_ = 0.8f, descent_ = 0.2f, lineHeight_ = 1.2f;  // per em
  mutable std::unordered_map<char32_t, float> advances_;      // per em
  // Forgets the glyphs placed on pages that are gone.
  void ForgetStaleGlyphs();
  std::shared_ptr<GlyphPages> pages_ = std::make_shared<GlyphPages>();
  uint64_t pagesGeneration_ = 0;  // of pages_ when the glyphs were placed
  std::map<int, Bucket> buckets_;
};

// The two faces the interface uses, opened from the system and registered with Fonts.
class SdlFontSet {
 public:
  // Opens regular and bold and registers them; nothing (with `error`) when either is missing.
  static std::unique_ptr<SdlFontSet> Install(std::string& error);
  ~SdlFontSet();
  void SetTextureStore(TextureStore* store);
  SdlFont& Face(FontFace face) { return face == FontFace::Bold ? *bold_ : *regular_; }

 private:
  std::unique_ptr<SdlFont> regular_, bold_;
};

}  // namespace sv
