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
}  // namespace

void GameServicesScreens::Install() {
  services_.leaderboardScreen = [this](const std::string& id) { ShowLeaderboard(id); };
  services_.achievementsScreen = [this] { ShowAchievements(); };
}

void GameServicesScreens::Close() {
  if (GameObject* open = open_.Get()) engine_.scene().Destroy(open);
  open_.Reset();
}

GameObject* GameServicesScreens::OpenPanel(const std::string& name, const std::string& title) {
  using namespace screen_kit;
  Close();
  Scene& scene = engine_.scene();
  Screen* screen = MakeScreen(scene, name, kScreenOrder);
  GameObject* root = &screen->gameObject();
  open_ = root;
  // The dimmed backdrop takes every touch, so the game underneath cannot be tapped through.
  Picture(Stretched(scene, "Dim", root), nullptr, kDim);
  GameObject* panel = Element(scene, "Panel", root, {0, 0}, {1100, 860});
  Image* frame = Picture(panel, sprites_.Find("panel_dialog", "game services screen"));
  frame->type = Image::Type::Sliced;
  frame->preserveAspect = false;  // a sliced frame stretches over the whole panel
  GameObject* heading = Element(scene, "Title", panel, {0, -118}, {900, 90}, {0.5f, 1});
  Label(heading, title, 60);
  Button* close =
      MakeButton(scene, "Close", panel, {480, 330}, {110, 110},
                 sprites_.Find("button_round", "game services screen"), "", [this] { Close(); });
  close->gameObject().AddComponent<ButtonClickSound>();
  GameObject* closeIcon = Element(scene, "Icon", panel->FindChild("Close"), {0, 0}, {56, 56});
  Picture(closeIcon, sprites_.Find("icon_close", "game services screen"))->raycastTarget = false;
  return panel;
}

void GameServicesScreens::ShowLeaderboard(const std::string& leaderboardId) {
  using namespace screen_kit;
  Scene& scene = engine_.scene();
  GameObject* panel = OpenPanel("LeaderboardScreen", "LEADERBOARD");
  std::vector<LocalGameServices::ScoreEntry> scores =
      services_.TopScores(leaderboardId, kTopScores);
  if (scores.empty()) {
    GameObject* none = Element(scene, "Empty", panel, {0, -20}, {900, 80});
    Label(none, "No distances yet: fly a run!", 40, FontFace::Regular)->color = kMuted;
    return;
  }
  const std::string player = services_.PlayerName();
  for (size_t i = 0; i < scores.size(); ++i) {
    float y = 172 - static_cast<float>(i) * 60;
    GameObject* row = Element(scene, "Row" + std::to_string(i + 1), panel, {0, y}, {900, 58});
    Text* place =
        Label(Element(scene, "Place", row, {-380, 0}, {120, 58}), std::to_string(i + 1) + ".", 40);
    // The player's name is shown as it was typed, however long.
    Text* name = Label(Element(scene, "Name", row, {-60, 0}, {520, 58}), player, 38,
                       FontFace::Regular, TextAlignH::Left);
    name->shrinkToFit = true;
    name->richText = false;
    Text* score = Label(Element(scene, "Score", row, {330, 0}, {260, 58}),
                        FormatF0(static_cast<double>(scores[i].score)) + "km", 40, FontFace::Bold,
                        TextAlignH::Right);
    if (i == 0) place->color = score->color = kGold;
  }
}

void GameServicesScreens::ShowAchievements() {
  using namespace screen_kit;
  Scene& scene = engine_.scene();
  GameObject* panel = OpenPanel("AchievementsScreen", "ACHIEVEMENTS");
  std::vector<LocalGameServices::AchievementState> all = services_.Achievements();
  size_t perColumn = (all.size() + 1) / 2;
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& a = all[i];
    float x = i < perColumn ? -265.0f : 265.0f;
    float y = 172 - static_cast<float>(i % perColumn) * 76;
    GameObject* row = Element(scene, "Achievement" + std::to_string(i), panel, {x, y}, {500, 78});
    GameObject* icon = Element(scene, "Icon", row, {-215, 0}, {52, 52});
    Picture(icon, sprites_.Find(a.unlocked ? "icon_check" : "icon_lock", "achievements screen"))
        ->raycastTarget = false;
    Text* title = Label(Element(scene, "Title", row, {35, 14}, {420, 40}), a.info.title, 28,
                        FontFace::Bold, TextAlignH::Left);
    std::string progress;
    if (a.unlocked) {
      progress = "Unlocked";
    } else if (a.info.totalSteps > 0) {
      progress = std::to_string(a.steps) + " / " + std::to_string(a.info.totalSteps);
    } else {
      progress = "Locked";
    }
    Text* detail = Label(Element(scene, "Progress", row, {35, -20}, {420, 34}), progress, 24,
                         FontFace::Regular, TextAlignH::Left);
    title->shrinkToFit = true;  // long titles would run into the next column
    title->color = a.unlocked ? kGold : Color::White();
    detail->color = kMuted;
  }
}

}  // namespace sv
