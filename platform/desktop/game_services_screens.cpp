#include "platform/desktop/game_services_screens.h"

#include <algorithm>

#include "engine/frame/engine.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/run/distance_format.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/services/button_click_sound.h"
#include "platform/desktop/local_game_services.h"

namespace sv {
namespace {
constexpr int kScreenOrder = 900;  // above the game's screens, below the fade
constexpr Color kDim{0, 0, 0.03f, 0.72f};
constexpr Color kGold{1.0f, 0.84f, 0.35f, 1};
constexpr Color kMuted{0.66f, 0.74f, 0.92f, 1};
constexpr Color kBody{0.86f, 0.9f, 1.0f, 1};
// The dialog art stretches over the panel; the middle of its title band lies this share of the
// panel's height below its top edge.
constexpr float kTitleBand = 73.0f / 640;
constexpr Vec2 kLeaderboardPanel{1100, 860};
// Wide enough that both columns stay clear of the corner brackets.
constexpr Vec2 kAchievementsPanel{1500, 860};
}  // namespace

void GameServicesScreens::Install() {
  services_.leaderboardScreen = [this](const std::string& id) { ShowLeaderboard(id); };
  services_.achievementsScreen = [this] { ShowAchievements(); };
}

void GameServicesScreens::Close() {
  if (GameObject* open = open_.Get()) engine_.scene().Destroy(open);
  open_.Reset();
}

GameObject* GameServicesScreens::OpenPanel(const std::string& name, const std::string& title,
                                           Vec2 size) {
  using namespace screen_kit;
  Close();
  Scene& scene = engine_.scene();
  Screen* screen = MakeScreen(scene, name, kScreenOrder);
  GameObject* root = &screen->gameObject();
  open_ = root;
  // The dimmed backdrop takes every touch, so the game underneath cannot be tapped through.
  Picture(Stretched(scene, "Dim", root), nullptr, kDim);
  GameObject* panel = Element(scene, "Panel", root, {0, 0}, size);
  Image* frame = Picture(panel, sprites_.Find("panel_dialog", "game services screen"));
  frame->type = Image::Type::Sliced;
  frame->preserveAspect = false;  // a sliced frame stretches over the whole panel
  const float band = kTitleBand * size.y;
  GameObject* heading = Element(scene, "Title", panel, {0, -band}, {900, 90}, {0.5f, 1});
  Label(heading, title, 60);
  // At the right end of the title band, as on the game's own dialogs.
  Button* close =
      MakeButton(scene, "Close", panel, {size.x / 2 - 90, size.y / 2 - band}, {100, 100},
                 sprites_.Find("button_round", "game services screen"), "", [this] { Close(); });
  close->gameObject().AddComponent<ButtonClickSound>();
  GameObject* closeIcon = Element(scene, "Icon", panel->FindChild("Close"), {0, 0}, {56, 56});
  Picture(closeIcon, sprites_.Find("icon_close", "game services screen"))->raycastTarget = false;
  return panel;
}

void GameServicesScreens::ShowLeaderboard(const std::string& leaderboardId) {
  using namespace screen_kit;
  Scene& scene = engine_.scene();
  GameObject* panel = OpenPanel("LeaderboardScreen", "LEADERBOARD", kLeaderboardPanel);
  std::vector<LocalGameServices::ScoreEntry> scores =
      services_.TopScores(leaderboardId, kTopScores);
  if (scores.empty()) {
    GameObject* none = Element(scene, "Empty", panel, {0, -20}, {900, 80});
    Label(none, "No distances yet: fly a run!", 40, FontFace::Regular)->color = kMuted;
    return;
  }
  const std::string player = services_.PlayerName();
  for (size_t i = 0; i < scores.size(); ++i) {
    float y = 200 - static_cast<float>(i) * 58;  // the tenth row stays clear of the bottom frame
    GameObject* row = Element(scene, "Row" + std::to_string(i + 1), panel, {0, y}, {900, 58});
    Text* place =
        Label(Element(scene, "Place", row, {-370, 0}, {100, 58}), std::to_string(i + 1) + ".", 40);
    // The player's name is shown as it was typed, however long.
    Text* name = Label(Element(scene, "Name", row, {-70, 0}, {480, 58}), player, 38,
                       FontFace::Regular, TextAlignH::Left);
    name->shrinkToFit = true;
    name->richText = false;
    Text* score = Label(Element(scene, "Score", row, {300, 0}, {240, 58}),
                        FormatF0(static_cast<double>(scores[i].score)) + "km", 40, FontFace::Bold,
                        TextAlignH::Right);
    score->shrinkToFit = true;  // however far a run went, its distance stays on its row
    if (i == 0) place->color = score->color = kGold;
  }
}

void GameServicesScreens::ShowAchievements() {
  using namespace screen_kit;
  Scene& scene = engine_.scene();
  GameObject* panel = OpenPanel("AchievementsScreen", "ACHIEVEMENTS", kAchievementsPanel);
  std::vector<LocalGameServices::AchievementState> all = services_.Achievements();
  // Two columns below the title band, each row saying what the achievement asks and how far
  // the player has come. The rows share the room between the band and the bottom frame.
  constexpr float kTop = 245, kBottom = -385, kMostSpacing = 90;
  size_t perColumn = std::max<size_t>(1, (all.size() + 1) / 2);
  const float spacing = std::min(kMostSpacing, (kTop - kBottom) / static_cast<float>(perColumn));
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& a = all[i];
    float x = i < perColumn ? -320.0f : 320.0f;
    float y = kTop - spacing / 2 - static_cast<float>(i % perColumn) * spacing;
    GameObject* row =
        Element(scene, "Achievement" + std::to_string(i), panel, {x, y}, {580, spacing});
    GameObject* icon = Element(scene, "Icon", row, {-260, 0}, {56, 56});
    Picture(icon, sprites_.Find(a.unlocked ? "icon_check" : "icon_lock", "achievements screen"))
        ->raycastTarget = false;
    Text* title = Label(Element(scene, "Title", row, {-35, 20}, {370, 38}), a.info.title, 28,
                        FontFace::Bold, TextAlignH::Left);
    std::string progress;
    if (a.unlocked) {
      progress = "Unlocked";
    } else if (a.info.totalSteps > 0) {
      progress = std::to_string(a.steps) + " / " + std::to_string(a.info.totalSteps);
    } else {
      progress = "Locked";
    }
    Text* detail = Label(Element(scene, "Progress", row, {215, 20}, {130, 38}), progress, 22,
                         FontFace::Regular, TextAlignH::Right);
    Text* howTo = Label(Element(scene, "HowTo", row, {30, -20}, {500, 34}), a.info.description, 22,
                        FontFace::Regular, TextAlignH::Left);
    title->shrinkToFit = true;  // long titles would run into the progress
    howTo->shrinkToFit = true;
    howTo->richText = false;  // the data's own words, shown as they stand
    title->color = a.unlocked ? kGold : Color::White();
    detail->color = a.unlocked ? kGold : kMuted;
    howTo->color = kBody;
  }
}

}  // namespace sv
