#include "platform/sdl/sdl_font.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine/render/bitmap.h"
#include "engine/ui/rich_text.h"

namespace sv {
namespace {

// Keeps texture pixels in memory, like the backend keeps them on the graphics card.
class MemoryTextureStore : public TextureStore {
 public:
  TextureId CreateTexture(const Bitmap& pixels, bool) override {
    textures[next] = pixels;
    return next++;
  }
  bool UpdateTexture(TextureId id, int x, int y, const Bitmap& pixels) override {
    auto it = textures.find(id);
    if (it == textures.end()) return false;
    for (int j = 0; j < pixels.height; ++j)
      for (int i = 0; i < pixels.width; ++i)
        std::memcpy(it->second.Pixel(x + i, y + j), pixels.Pixel(i, j), 4);
    ++updates;
    return true;
  }
  void DestroyTexture(TextureId id) override { textures.erase(id); }
  std::map<TextureId, Bitmap> textures;
  TextureId next = 1;
  int updates = 0;
};

class SdlFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = SdlFont::OpenSystem(FontFace::Regular, error);
    ASSERT_NE(font, nullptr) << error;
  }
  MemoryTextureStore store;  // outlives the font, which gives its pages back
  std::unique_ptr<SdlFont> font;
};

TEST_F(SdlFontTest, MetricsScaleWithTheSize) {
  for (char32_t c : std::u32string_view(U"AMij0 ")) {
    EXPECT_FLOAT_EQ(font->Advance(c, 80), 2 * font->Advance(c, 40));
  }
  EXPECT_LT(font->Advance('i', 40), font->Advance('M', 40));
  EXPECT_GT(font->Advance(' ', 40), 0);
  EXPECT_GT(font->Ascent(40), 0.7f * 40);
  EXPECT_GT(font->Descent(40), 0.1f * 40);
  EXPECT_GE(font->LineHeight(40), font->Ascent(40) + font->Descent(40) - 1);
  // The same label lays out to the same width whatever it is drawn at.
  TextLayoutSettings s;
  s.box = {1000, 100};
  auto width = [&](float size) {
    return LayoutRichText(ParseRichText("NEW Highscore: 123km!", {}, size), *font, {}, s)
        .lines[0]
        .width;
  };
  EXPECT_FLOAT_EQ(width(72), 2 * width(36));
}

TEST_F(SdlFontTest, MissingFileIsAClearError) {
  std::string error;
  EXPECT_EQ(SdlFont::Open("/nonexistent/Nothing.ttf", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/Nothing.ttf"), std::string::npos);
}

TEST_F(SdlFontTest, GlyphsOfEverySizeShareAtlasPages) {
  GlyphImage g;
  EXPECT_FALSE(font->Glyph('A', 40, g));  // no store: headless, nothing to draw
  font->SetTextureStore(&store);
  ASSERT_TRUE(font->Glyph('A', 40, g));
  EXPECT_EQ(store.textures.size(), 1u);
  EXPECT_EQ(g.texture, 1u);
  GlyphImage again;
  ASSERT_TRUE(font->Glyph('A', 40, again));
  EXPECT_EQ(store.updates, 1);  // rasterised once
  EXPECT_EQ(again.uv, g.uv);
  GlyphImage b;
  ASSERT_TRUE(font->Glyph('B', 44, b));  // same bucket (48), same page
  EXPECT_EQ(b.texture, g.texture);
  EXPECT_NE(b.uv, g.uv);
  GlyphImage big;
  ASSERT_TRUE(font->Glyph('A', 150, big));  // the 192 bucket, on the same page
  EXPECT_EQ(big.texture, g.texture);
  EXPECT_NE(big.uv, g.uv);
  EXPECT_EQ(font->PageCount(), 1u);
  EXPECT_FALSE(font->Glyph(' ', 40, g));

  // The picture at the uv rectangle is the glyph: opaque pixels inside, a clear border.
  const Bitmap& page = store.textures.at(b.texture);
  int x0 = static_cast<int>(b.uv.x * SdlFont::kPageSize + 0.5f);
  int y0 = static_cast<int>(b.uv.y * SdlFont::kPageSize + 0.5f);
  int w = static_cast<int>(b.uv.w * SdlFont::kPageSize + 0.5f);
  int h = static_cast<int>(b.uv.h * SdlFont::kPageSize + 0.5f);
  int opaque = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) opaque += page.Pixel(x, y)[3] > 128;
  EXPECT_GT(opaque, w * h / 4);
  for (int x = x0 - 1; x <= x0 + w; ++x) EXPECT_EQ(page.Pixel(x, y0 - 1)[3], 0);
  font->SetTextureStore(nullptr);
  EXPECT_TRUE(store.textures.empty());
}

// Two faces on shared pages: one page for both; a store change made through either leaves
// neither drawing from a page that is gone.
TEST_F(SdlFontTest, FacesSharingPagesPlaceTheirGlyphsTogetherAndForgetThemTogether) {
  std::string error;
  std::unique_ptr<SdlFont> bold = SdlFont::OpenSystem(FontFace::Bold, error);
  ASSERT_NE(bold, nullptr) << error;
  bold->SharePages(font->Pages());
  font->SetTextureStore(&store);
  GlyphImage regular, strong;
  ASSERT_TRUE(font->Glyph('A', 40, regular));
  ASSERT_TRUE(bold->Glyph('A', 40, strong));
  EXPECT_EQ(strong.texture, regular.texture);
  EXPECT_NE(strong.uv, regular.uv);
  EXPECT_EQ(store.textures.size(), 1u);

  MemoryTextureStore other;
  font->SetTextureStore(&other);
  EXPECT_TRUE(store.textures.empty());
  ASSERT_TRUE(bold->Glyph('A', 40, strong));  // drawn again, on the new store's page
  EXPECT_EQ(other.textures.count(strong.texture), 1u);
  bold->SetTextureStore(nullptr);
  EXPECT_TRUE(other.textures.empty());
  EXPECT_FALSE(font->Glyph('A', 40, regular));
}

TEST_F(SdlFontTest, GlyphBoxesSitWhereTheFontPutsThem) {
  font->SetTextureStore(&store);
  TTF_Font* at48 = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 48);
  ASSERT_NE(at48, nullptr);
  for (char32_t c : std::u32string_view(U"AgjT.\u00e9")) {
    SCOPED_TRACE(static_cast<int>(c));
    int minx, maxx, miny, maxy, advance;
    ASSERT_EQ(TTF_GlyphMetrics32(at48, c, &minx, &maxx, &miny, &maxy, &advance), 0);
    GlyphImage g;
    ASSERT_TRUE(font->Glyph(c, 48, g));
    // In ems of the 48 px bucket, within a pixel and a half of the font's own bounds.
    const float tol = 1.5f / 48;
    EXPECT_NEAR(g.box.x, minx / 48.0f, tol);
    EXPECT_NEAR(g.box.x + g.box.w, maxx / 48.0f, tol);
    EXPECT_NEAR(g.box.y, miny / 48.0f, tol);
    EXPECT_NEAR(g.box.y + g.box.h, maxy / 48.0f, tol);
  }
  TTF_CloseFont(at48);
}

}  // namespace
}  // namespace sv
