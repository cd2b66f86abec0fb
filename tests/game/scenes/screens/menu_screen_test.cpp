#include "game/scenes/screens/menu_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/game/game_scene_fixture.h"

namespace sv {
namespace {

// The labels a player sees: on an active object, not faded out, with something written.
std::vector<std::string> VisibleTexts(Scene& scene) {
  std::vector<std::string> seen;
  for (const auto& object : scene.Objects()) {
    if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
    const Text* text = object->GetComponent<Text>();
    if (!text || !text->Enabled() || text->text.empty()) continue;
    if (text->color.a * CanvasGroup::AlphaAt(*object) < 0.05f) continue;
    seen.push_back(text->text);
  }
  return seen;
}

bool Mentions(const std::string& text, const std::string& word) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find(word) != std::string::npos;
}

// WCAG relative luminance and contrast of sRGB colours.
double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(const Color& c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(const Color& a, const Color& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color Over(const Color& top, float alpha, const Color& under) {
  auto mix = [alpha](float t, float u) { return t * alpha + u * (1 - alpha); };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}
Color Hex(const std::string& hex) {
  auto part = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
  return {part(0), part(1), part(2), 1};
}

// The lightest the sky picture gets away from its stars: the brightest colour of its base
// gradient under the strongest of its glows.
Color LightestSky() {
  std::ifstream file(std::filesystem::path(STARVANE_SOURCE_DIR) / "assets/sprites/bg_space.svg");
  std::stringstream all;
  all << file.rdbuf();
  std::string svg = all.str();
  std::vector<Color> base;
  std::vector<std::pair<Color, float>> glows;
  std::regex stop(R"re(stop-color="(#[0-9a-fA-F]{6})"( stop-opacity="([0-9.]+)")?)re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), stop), end; it != end; ++it) {
    if ((*it)[3].matched) {
      glows.push_back({Hex((*it)[1]), std::stof((*it)[3])});
    } else {
      base.push_back(Hex((*it)[1]));
    }
  }
  EXPECT_FALSE(base.empty());
  Color lightest{0, 0, 0, 1};
  for (const Color& b : base) {
    for (const auto& [glow, opacity] : glows) {
      Color sky = Over(glow, opacity, b);
      if (Luminance(sky) > Luminance(lightest)) lightest = sky;
    }
    if (Luminance(b) > Luminance(lightest)) lightest = b;
  }
  return lightest;
}

class MenuScreenTest : public testing::GameSceneFixture {
 protected:
  testing::TempDir dir;
  std::unique_ptr<SqliteProfileStore> unkept;  // outlives the engine's teardown
};

// The player is told on the menu when progress will not be kept, and only then.
TEST_F(MenuScreenTest, NoticeShowsOnlyWhenProgressIsNotKept) {
  LoadGame();
  Step();
  EXPECT_EQ(engine->scene().Find("ProgressNotice"), nullptr);

  // A file where the profile's folder should be: the session plays in memory.
  testing::WriteBytes(dir.File("blocked"), "not a folder");
  testing::LogCapture log;
  unkept = SqliteProfileStore::Open(dir.File("blocked/profile.db"));
  ASSERT_FALSE(unkept->KeepsProgress());
  Prefs::Install(unkept.get());
  LoadGame();
  Step();
  GameObject* notice = engine->scene().Find("ProgressNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->ActiveInHierarchy());
  GameObject* line = engine->scene().Find("ProgressNoticeText");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->GetComponent<Text>(), nullptr);
  EXPECT_NE(line->GetComponent<Text>()->text.find("not being saved"), std::string::npos);
}

// The menu shows its own best distance once and none of the run's display.
TEST_F(MenuScreenTest, OneBestLineAndNoRunDisplay) {
  Prefs::SetFloat(profile_keys::kHighscore, 321.4f);
  LoadGame();
  Step(5);
  int bestLines = 0;
  for (const std::string& text : VisibleTexts(engine->scene())) {
    SCOPED_TRACE(text);
    if (Mentions(text, "best") || Mentions(text, "highscore")) ++bestLines;
    EXPECT_FALSE(Mentions(text, "score:")) << "the run's distance is not on the menu";
    EXPECT_FALSE(Mentions(text, "<sprite=")) << "nor the run's wallet lines";
  }
  EXPECT_EQ(bestLines, 1);
  GameObject* best = engine->scene().Find("BestDistance");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->GetComponent<Text>()->text, "BEST  321km");
}

// The prompt stays readable against the sky all through its pulse (WCAG AA, 4.5:1).
TEST_F(MenuScreenTest, TapToStartKeepsItsContrastThroughItsPulse) {
  LoadGame();
  GameObject* prompt = engine->scene().Find("TapToStart");
  ASSERT_NE(prompt, nullptr);
  const Text* text = prompt->GetComponent<Text>();
  Color sky = LightestSky();
  float faintest = 1;
  for (int frame = 0; frame < 2 * 96; ++frame) {  // two rounds of the pulse
    Step();
    faintest = std::min(faintest, text->color.a * CanvasGroup::AlphaAt(*prompt));
  }
  EXPECT_LT(faintest, 1.0f) << "the prompt still pulses";
  double contrast = Contrast(Over(text->color, faintest, sky), sky);
  EXPECT_GE(contrast, 4.5) << "faintest alpha " << faintest;
}

}  // namespace
}  // namespace sv
