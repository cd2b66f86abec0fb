#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/bitmap.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture_store.h"
#include "engine/services/share_service.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "game/content/game_content.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/progression/double_coins_system.h"
#include "game/run/exp_logic.h"
#include "game/run/player_death.h"
#include "game/run/run_report.h"
#include "game/scenes/scene_registry.h"
#include "platform/desktop/desktop_doors.h"
#include "platform/desktop/desktop_store.h"
#include "platform/desktop/game_services_screens.h"
#include "platform/desktop/local_game_services.h"
#include "platform/desktop/promo_clip.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_presentation.h"
#include "tests/game/temp_profile.h"
#include "tests/support/layout_check.h"
#include "tests/support/temp_dir.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

// Glyph pages that are never drawn: the fonts hand out glyph boxes to measure.
class UnseenPages : public TextureStore {
 public:
  TextureId CreateTexture(const Bitmap&, bool) override { return next_++; }
  bool UpdateTexture(TextureId, int, int, const Bitmap&) override { return true; }
  void DestroyTexture(TextureId) override {}

 private:
  TextureId next_ = 1;
};

// A screen without a renderer behind it: its pictures are one dark pixel, so that a share
// saves its picture and says so, as it does in a window.
class DarkCapture : public ScreenCapture {
 public:
  bool Capture(Bitmap& out) override {
    out = Bitmap(1, 1);
    return true;
  }
  bool CapturePng(const std::string& path) override {
    Bitmap picture;
    std::string error;
    return Capture(picture) && WritePng(path, picture, error);
  }
  void RequestPng(std::string path, std::function<void(bool)> done) override {
    bool ok = CapturePng(path);
    if (done) done(ok);
  }
};

const GameContent& ShippedContent() {
  static const GameContent content =
      GameContent::Load(ContentDir(std::filesystem::path(STARVANE_SOURCE_DIR) / "data"));
  return content;
}

// The whole game at one window size, headless, the way the program puts it together: the real
// fonts, the desktop doors with their own screens (video clip, store sheet, share confirmation)
// and the local game services with theirs, on a fresh profile past the first-time tutorials.
class World {
 public:
  explicit World(Vec2 window)
      : engine_(std::make_unique<Engine>(Config(window))),
        driver(std::make_unique<FixedStepDriver>(*engine_)) {
    Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
    Prefs::SetInt(keys::kTutorialPassedShop, 1);
    Prefs::SetInt("TutorialPassed_Powerups", 1);
    Prefs::SetInt(keys::kMoney, 50000);
    Prefs::SetInt(keys::kGems, 500);
    std::string error;
    fonts_ = SdlFontSet::Install(error);
    if (!fonts_) ADD_FAILURE() << "the layout is measured with the real fonts: " << error;
    if (fonts_) fonts_->SetTextureStore(&pages_);
    const GameContent& content = ShippedContent();
    services_ = std::make_unique<LocalGameServices>(dir_.File("game_services.db"),
                                                    content.gameServices.leaderboards,
                                                    content.gameServices.achievements);
    GameServices::Install(services_.get());
    servicesScreens_ =
        std::make_unique<GameServicesScreens>(*engine_, *content.sprites, *services_);
    servicesScreens_->Install();
    DesktopDoors::Options doors;
    doors.clipView = PromoClipView(*content.sprites);
    doors.sprites = content.sprites.get();
    doors.store.catalogue = content.settings.store;
    doors.store.ledgerPath = dir_.File("store_ledger.db");
    doors.store.locale = "en_US";
    doors_ = std::make_unique<DesktopDoors>(*engine_, std::move(doors));
    // The share's picture goes to the test's own folder.
    ShareService::SetTemporaryCachePath(dir_.Path().string());
    ScreenCapture::Install(&capture_);
    engine_->AddSystem(&events_);
    RegisterScenes(*engine_, content);
  }
  ~World() {
    engine_->RemoveSystem(&events_);
    if (fonts_) fonts_->SetTextureStore(nullptr);
    if (ScreenCapture::Current() == &capture_) ScreenCapture::Install(nullptr);
    // The scenes' services let go of the doors as the engine goes down, as in the program.
    driver.reset();
    engine_.reset();
    GameServices::Install(nullptr);
  }

  Engine& engine() { return *engine_; }
  LocalGameServices& services() { return *services_; }
  void Step(uint64_t frames = 1) { driver->Run(frames); }
  bool RunUntil(const std::function<bool()>& done, uint64_t frames) {
    return driver->RunUntil(done, frames);
  }
  // The scene as the program starts on it: an entry before may have left the game frozen
  // under a dialog.
  void Load(const char* scene) {
    engine_->time.timeScale = 1;
    ASSERT_TRUE(engine_->LoadSceneNow(scene)) << scene;
    Step(2);
  }
  std::string State() { return RunStateName(*engine_); }
  // The shown object of that name, or nullptr.
  GameObject* Shown(const std::string& name) const {
    for (const auto& object : engine_->scene().Objects())
      if (object->name == name && !object->IsDestroyed() && object->ActiveInHierarchy())
        return object.get();
    return nullptr;
  }
  // A finger on the middle of the shown element of that name.
  void Tap(const std::string& name) {
    GameObject* target = Shown(name);
    ASSERT_NE(target, nullptr) << "nothing shown is named " << name;
    Rect r = target->GetComponent<RectTransform>()->ScreenRect();
    Vec2 screen = engine_->camera.screenSize;
    Vec2 at{(r.x + r.w / 2) / screen.x, (r.y + r.h / 2) / screen.y};
    driver->Press(driver->Frame(), at);
    driver->Release(driver->Frame() + 1, at);
    Step(3);
  }
  // One continuous drag across the middle of the window.
  void Drag(uint64_t frames) {
    uint64_t now = driver->Frame();
    driver->Drag(now, now + frames, {0.5f, 0.45f}, {0.5f, 0.5f});
    Step(frames + 2);
  }
  // Something flies into the player ship.
  void Crash() {
    GameObject* scripts = engine_->scene().FindWithTag(tags::kScripts);
    GameObject* ship = scripts->GetComponent<PlayerDeath>()->Player.Get();
    GameObject* rock = engine_->scene().Create("Rock");
    rock->SetTag(tags::kEnemy);
    rock->transform.SetPosition(ship->transform.Position());
    rock->AddComponent<BoxCollider>()->size = {0.6f, 0.6f};
  }
  // Draws the next frame offscreen with the game's own renderer and keeps it as a PNG: for
  // looking at the screens the check walks (STARVANE_LAYOUT_PICTURES names a folder).
  void Picture(const std::string& path) {
    PresentationOptions options;
    options.video.width = static_cast<int>(engine_->camera.screenSize.x);
    options.video.height = static_cast<int>(engine_->camera.screenSize.y);
    options.video.headless = true;
    std::string error;
    auto presentation =
        SdlPresentation::Install(*engine_, *ShippedContent().sprites, options, error);
    ASSERT_TRUE(presentation) << error;
    if (fonts_) fonts_->SetTextureStore(&presentation->Textures());
    events_.SetDrawList(&presentation->List());
    engine_->Frame(0);
    Bitmap picture;
    if (ScreenCapture::Current() && ScreenCapture::Current()->Capture(picture))
      WritePng(path, picture, error);
    events_.SetDrawList(nullptr);
    if (fonts_) fonts_->SetTextureStore(&pages_);
    presentation.reset();
    ScreenCapture::Install(&capture_);
  }
  template <class T>
  T* Script() {
    GameObject* scripts = engine_->scene().FindWithTag(tags::kScripts);
    return scripts ? scripts->GetComponent<T>() : nullptr;
  }

 private:
  static EngineConfig Config(Vec2 window) {
    EngineConfig config;
    config.seed = 7;
    config.screenSize = window;
    return config;
  }

  TempProfile profile_;  // outlives the engine
  TempDir dir_;
  UnseenPages pages_;
  DarkCapture capture_;
  std::unique_ptr<SdlFontSet> fonts_;
  std::unique_ptr<LocalGameServices> services_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GameServicesScreens> servicesScreens_;
  std::unique_ptr<DesktopDoors> doors_;
  UiEventSystem events_;
  std::unique_ptr<FixedStepDriver> driver;
};

// How the game reaches one screen. `continues` starts from where the entry before it left
// the game; otherwise the entry's scene is loaded afresh. `open` fails the test when the screen
// cannot be reached.
struct Entry {
  const char* name;
  const char* scene;
  bool continues;
  std::function<void(World&)> open;
};

constexpr bool kFresh = false;
constexpr bool kGoesOn = true;

void WaitFor(World& w, const char* name, uint64_t frames = 300) {
  ASSERT_TRUE(w.RunUntil([&] { return w.Shown(name) != nullptr; }, frames))
      << name << " never showed";
}
void WaitForState(World& w, const char* state, uint64_t frames = 600) {
  ASSERT_TRUE(w.RunUntil([&] { return w.State() == state; }, frames))
      << "the run never reached " << state << " (it is " << w.State() << ")";
}

const std::vector<Entry>& Screens() {
  static const std::vector<Entry> entries = {
      // The "game" scene: the day's reward over the menu, then the menu and its settings.
      {"daily reward", scenes::kGame, kFresh, [](World& w) { w.Step(120); }},  // the video loads
      {"daily reward claimed", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap(w.Shown("ClaimButton") ? "ClaimButton" : "ClaimButtonNoAds");
         WaitFor(w, "CloseButton", 300);
         w.Step(120);  // the coins have flown into the wallet
       }},
      {"menu", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap("CloseButton");
         w.Step(60);
       }},
      {"settings", scenes::kGame, kGoesOn, [](World& w) { w.Tap("SettingsButton"); }},
      {"credits", scenes::kGame, kGoesOn, [](World& w) { w.Tap("CreditsButton"); }},
      {"reset", scenes::kGame, kFresh,
       [](World& w) {
         w.Tap("SettingsButton");
         w.Tap("ResetButton");
       }},
      // One run from the start to the game-over screen and the screens it opens.
      {"run HUD", scenes::kGame, kFresh,
       [](World& w) {
         w.Step(120);  // the video loads, for the revive offer
         w.Tap("TapToStartArea");
         WaitForState(w, "playing", 30);
         w.Step(60);
       }},
      {"level word", scenes::kGame, kGoesOn,
       [](World& w) {
         // EXP orbs come in until the bar fills.
         ExpLogic* exp = w.Script<ExpLogic>();
         const int level = exp->Level;
         for (int i = 0; i < 600 && exp->Level == level; ++i) {
           exp->AddEXP();
           w.Step();
         }
         ASSERT_GT(exp->Level, level);
         w.Step(20);
       }},
      {"pause", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap("PauseButton");
         WaitFor(w, "PauseCanvas", 10);
       }},
      {"resume from pause", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap("ResumeButton");
         WaitForState(w, "playing", 300);
       }},
      {"revive offer", scenes::kGame, kGoesOn,
       [](World& w) {
         Prefs::SetInt(keys::kMoney, Prefs::GetInt(keys::kMoney, 0) + 120);  // coins collected
         w.Script<ExpLogic>()->TotalEXPEarnt = 400;  // enough for a rank or two
         w.Crash();
         WaitForState(w, "revive", 10);
         w.Step(10);
       }},
      {"rank screen", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap("NoThanks");
         WaitForState(w, "rank", 300);
         w.Step(30);
       }},
      {"rank-up", scenes::kGame, kGoesOn, [](World& w) { WaitFor(w, "RankupCanvas", 900); }},
      {"card unlocked", scenes::kGame, kGoesOn,
       [](World& w) {
         // Rank 1 unlocks the nuke, whose description is the longest of the cards.
         ASSERT_TRUE(w.RunUntil(
             [&] {
               if (w.Shown("UnlockCard")) return true;
               if (GameObject* next = w.Shown("ContinueButton"))
                 next->GetComponent<Button>()->Click();
               return false;
             },
             900));
         w.Step(30);
       }},
      {"double-coins offer", scenes::kGame, kGoesOn,
       [](World& w) {
         // Continue on every presentation and the rank screen until the rank screen closes.
         ASSERT_TRUE(w.RunUntil(
             [&] {
               if (GameObject* next = w.Shown("ContinueButton"))
                 next->GetComponent<Button>()->Click();
               return w.Shown("RankCanvas") == nullptr && w.Shown("RankupCanvas") == nullptr;
             },
             3000));
         w.Step(2);
         // Two runs in three are offered the doubling; this one may be the third.
         if (!w.Shown("DoubleCoins")) {
           GameObject* offer = nullptr;
           for (const auto& o : w.engine().scene().Objects())
             if (o->name == "DoubleCoins") offer = o.get();
           ASSERT_NE(offer, nullptr);
           if (GameObject* over = w.Shown("GameOverCanvas")) over->SetActive(false);
           offer->GetComponent<DoubleCoinsSystem>()->Show(false);
         }
         WaitFor(w, "DoubleCoins", 60);
         w.Step(60);
       }},
      {"video clip", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap("WatchButton");
         WaitFor(w, "CollectButton", 600);
       }},
      {"game over", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap("CollectButton");
         WaitForState(w, "gameover", 300);
         w.Step(60);
       }},
      {"share confirmation", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap("ShareButton");
         WaitFor(w, "ShareConfirmation", 10);
       }},
      {"leaderboard", scenes::kGame, kGoesOn,
       [](World& w) {
         w.RunUntil([&] { return w.Shown("ShareConfirmation") == nullptr; }, 600);
         // A full board: more runs than it shows, the longest far beyond any of these.
         const std::string& board = ShippedContent().gameServices.leaderboards.at(0).id;
         for (int64_t km : {12345678, 4321, 987, 654, 321, 99, 88, 77, 66, 55, 44, 33})
           w.services().ReportScore(km, board, {});
         w.Tap("LeaderboardButton");
         WaitFor(w, "LeaderboardScreen", 10);
       }},
      {"achievements", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap("Close");
         w.Tap("AchievementsButton");
         WaitFor(w, "AchievementsScreen", 10);
       }},
      // The next run: the video is still resting, so the revive is paid with gems.
      {"revive with gems", scenes::kGame, kFresh,
       [](World& w) {
         w.Tap("TapToStartArea");
         WaitForState(w, "playing", 30);
         w.Crash();
         WaitForState(w, "revive", 10);
         w.Step(10);
       }},
      {"resume countdown", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Tap("PayWithCashButton");
         WaitFor(w, "ResumeCountdownCanvas", 60);
       }},
      // The first run ever: the gameplay tutorial's hint to fly, then its first dialogue.
      {"gameplay tutorial", scenes::kGame, kFresh,
       [](World& w) {
         Prefs::SetInt(keys::kTutorialPassedGameplay, 0);
         w.Load(scenes::kGame);
         w.Tap("TapToStartArea");
         WaitForState(w, "tutorial", 120);
         w.Step(30);
       }},
      {"gameplay tutorial dialogue", scenes::kGame, kGoesOn,
       [](World& w) {
         w.Drag(90);
         WaitFor(w, "TutorialContinueButton", 1200);
         Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
       }},
      // The "CustomiseShip" scene: its frame, every tab and every popup.
      {"shop: powerups tab", scenes::kCustomiseShip, kFresh, [](World& w) { w.Step(60); }},
      {"shop: card popup", scenes::kCustomiseShip, kGoesOn,
       [](World& w) {
         w.Tap("Slot_0");
         w.Step(60);
       }},
      {"shop: card popup after a purchase", scenes::kCustomiseShip, kGoesOn,
       [](World& w) {
         w.Tap("PayCoinsButton");
         w.Step(20);
       }},
      {"shop: ships tab", scenes::kCustomiseShip, kFresh,
       [](World& w) {
         w.Tap("ShipsTabButton");
         w.Step(30);
       }},
      {"shop: next ship", scenes::kCustomiseShip, kGoesOn,
       [](World& w) {
         w.Tap("NextShip");
         w.Step(60);
       }},
      {"shop: ship popup", scenes::kCustomiseShip, kGoesOn,
       [](World& w) {
         w.Tap("EquipButton");
         WaitFor(w, "ShipSelectCanvas", 30);
         w.Step(60);
       }},
      {"shop: purchase announcement", scenes::kCustomiseShip, kGoesOn,
       [](World& w) {
         w.Tap("BuyWithCoins");
         WaitFor(w, "BoughtPopupCanvas", 30);
         w.Step(20);
       }},
      {"shop: gems tab", scenes::kCustomiseShip, kFresh,
       [](World& w) {
         w.Tap("GemsTabButton");
         w.Step(120);  // the store's prices come in
       }},
      {"shop: store sheet", scenes::kCustomiseShip, kGoesOn,
       [](World& w) {
         w.Tap("PriceButton");
         WaitFor(w, "StoreSheet", 30);
         w.Step(30);
       }},
  };
  return entries;
}

class EveryScreenLayout : public ::testing::TestWithParam<Vec2> {};

// Every screen of both scenes, reached the way a player reaches it, lays its labels inside
// their elements and panels, keeps its buttons apart and leaves the titles below it clear.
TEST_P(EveryScreenLayout, LabelsFitAndButtonsStayApart) {
  const Vec2 window = GetParam();
  const std::string size =
      std::to_string(static_cast<int>(window.x)) + "x" + std::to_string(static_cast<int>(window.y));
  World world(window);
  for (const Entry& entry : Screens()) {
    SCOPED_TRACE(entry.name);
    if (!entry.continues) world.Load(entry.scene);
    entry.open(world);
    if (::testing::Test::HasFatalFailure()) return;
    for (const std::string& fault : LayoutFaults(world.engine()))
      ADD_FAILURE() << size << " " << entry.name << ": " << fault;
    if (const char* folder = std::getenv("STARVANE_LAYOUT_PICTURES")) {
      std::string file = std::string(folder) + "/" + size + " " + entry.name + ".png";
      world.Picture(file);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryScreenLayout,
                         ::testing::Values(Vec2{800, 600}, Vec2{1280, 720}, Vec2{1920, 1080},
                                           Vec2{2400, 1080}),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace sv::testing
