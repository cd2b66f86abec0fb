#include "platform/headless/autoplay_bot.h"

#include <algorithm>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "game/names/tags.h"
#include "game/progression/daily_reward_system.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/post_run_screens.h"
#include "game/progression/ranking_up_ui.h"
#include "game/progression/rankup_system.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "platform/headless/flight_planner.h"

namespace sv {
namespace {

constexpr uint64_t kPostRunTapFrames = 30;  // frames between taps on the screens after a run
// Frames between two looks at the run: about a player's reaction time, and it keeps the bot's
// share of a frame small.
constexpr uint64_t kReplanFrames = 3;
constexpr uint64_t kTouchesDueFrames = 2;  // frames by which the touch handling has shown up

// A number in [0, 1) from `seed` and `n`, the same on every machine (a SplitMix64 step).
double Uniform(uint64_t seed, uint64_t n) {
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * (n + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / 9007199254740992.0;
}

double Between(const double (&range)[2], double u) {
  return range[0] + (range[1] - range[0]) * u;
}

}  // namespace

bool AutoplayBot::InLapse(double now, uint64_t seed) {
  auto scheduleFrom = [&](double t) {
    lapseFrom_ = t + Between(kBetweenLapses, Uniform(seed, 2 * lapses_));
    lapseUntil_ = lapseFrom_ + Between(kLapseSeconds, Uniform(seed, 2 * lapses_ + 1));
    ++lapses_;
  };
  // The first look, or game time begun again: the next lapse comes from now.
  if (lapseFrom_ < 0 || now < lapseFrom_ - kBetweenLapses[1]) scheduleFrom(now);
  if (now >= lapseUntil_) scheduleFrom(now);
  return now >= lapseFrom_;
}

Vec2 AutoplayBot::ChooseTarget(Engine& engine, Vec2 ship, Vec2 shipHalfSize, Vec2 screenBounds,
                               Vec2 shipHitHalfSize) {
  FlightView view = ReadFlightView(engine, ship, shipHalfSize, screenBounds, shipHitHalfSize);
  return FlightPlanner::Choose(view, std::nullopt).to;
}

void AutoplayBot::Press(Engine& engine, Vec2 shipWorld) {
  // Going down on the ship itself keeps the pointer on screen wherever the ship is sent.
  Vec2 screen = engine.camera.WorldToScreenPoint(shipWorld);
  engine.input.PressPointer(screen);
  pressWorld_ = engine.camera.ScreenToWorldPoint(screen);
  shipAtPress_ = shipWorld;
  holding_ = true;
}

bool AutoplayBot::TapButton(Engine& engine, Button* button) {
  if (!button || !button->gameObject().ActiveInHierarchy() || !button->IsInteractable())
    return false;
  if (!UiEventSystem::Current()) {
    // The touch handling registers itself on its first frame; an engine still without it after
    // that was built without (a bare test scene): the press goes straight in.
    if (frame_ >= kTouchesDueFrames) button->Click();
    return true;
  }
  auto* rect = button->gameObject().GetComponent<RectTransform>();
  if (!rect) return false;
  Rect r = rect->ScreenRect();
  tapAt_ = {r.x + r.w / 2, r.y + r.h / 2};
  if (holding_) engine.input.ReleasePointer(engine.input.PointerPosition());
  holding_ = false;
  engine.input.PressPointer(tapAt_);
  engine.input.MovePointer(tapAt_);
  tapping_ = true;
  return true;
}

Button* AutoplayBot::ShownButtonOnScreenOf(GameObject& part, const std::string& name) {
  GameObject* screen = &part;
  while (GameObject* up = screen->transform.Parent()) screen = up;
  std::vector<Button*> buttons;
  screen->GetComponentsInChildren(buttons, false);
  for (Button* b : buttons) {
    if (b->gameObject().name == name && b->IsInteractable()) return b;
  }
  return nullptr;
}

bool AutoplayBot::TakeDailyReward(Engine& engine, uint64_t frame) {
  auto* daily = engine.scene().FindObjectOfType<DailyRewardSystem>();
  if (!daily) return false;
  GameObject* popup = daily->canvas.Get() ? daily->canvas.Get() : &daily->gameObject();
  if (!popup->ActiveInHierarchy()) return false;
  if (frame % kPostRunTapFrames != 0) return true;
  // The single claim: the bot watches no video for a bigger reward here.
  Button* next = nullptr;
  for (Button* b :
       {daily->claimButton.Get(), daily->claimButton_NoAds.Get(), daily->closeButton.Get()}) {
    if (b && b->gameObject().ActiveInHierarchy() && b->IsInteractable()) {
      next = b;
      break;
    }
  }
  TapButton(engine, next);
  return true;
}

bool AutoplayBot::LeavePostRunScreens(Engine& engine, GameObject& scripts, uint64_t frame) {
  // The screens are built with the scene: look them up once per scene, not every frame.
  if (screensOf_.Get() != &scripts) {
    PostRunScreens found = PostRunScreens::Find(engine);
    rank_ = found.rank;
    rankUp_ = found.rankUp;
    offer_ = found.offer;
    screensOf_ = &scripts;
  }
  PostRunScreens screens{rank_.Get(), rankUp_.Get(), offer_.Get()};
  if (!screens.AnyShown()) return false;
  if (frame % kPostRunTapFrames != 0) return true;
  // A tap on the screen's own button; a screen built without one is answered directly, but
  // only in an engine without touch handling: the game's answers come from input alone, so a
  // replay of them holds (a button not ready yet is tapped on a later try).
  const bool direct = !UiEventSystem::Current();
  if (screens.RankUpShown()) {
    if (!TapButton(engine, ShownButtonOnScreenOf(screens.rankUp->gameObject(), "ContinueButton")) &&
        direct)
      screens.rankUp->Button_Continue();
  } else if (screens.RankShown()) {
    if (!TapButton(engine, ShownButtonOnScreenOf(screens.rank->gameObject(), "ContinueButton")) &&
        direct)
      screens.rank->Button_Continue();
  } else if (screens.OfferShown()) {
    if (!TapButton(engine, ShownButtonOnScreenOf(screens.offer->gameObject(), "NoButton")) &&
        direct)
      screens.offer->Button_No();
  }
  return true;
}

void AutoplayBot::BeforeFrame(Engine& engine, uint64_t frame) {
  frame_ = frame;
  if (tapping_) {
    // The second half of a tap: up where it went down.
    engine.input.ReleasePointer(tapAt_);
    tapping_ = false;
    return;
  }
  if (engine.input.PointerHeld() && !holding_) {
    // A finger left down by the shop's last tap: lifted first, or the next press would not
    // count as one.
    engine.input.ReleasePointer(engine.input.PointerPosition());
    return;
  }
  GameObject* scripts = engine.scene().FindWithTag(tags::kScripts);
  if (!scripts) return;
  if (LeavePostRunScreens(engine, *scripts, frame) || PlayThroughDeath(engine, *scripts, frame) ||
      PlayTutorial(engine, *scripts, frame)) {
    if (holding_) engine.input.ReleasePointer(engine.input.PointerPosition());
    holding_ = false;
    return;
  }
  if (auto* menu = scripts->GetComponent<MenuLogic>(); menu && menu->bInMenu) {
    // The calendar's popup covers the menu: a player deals with it before the run.
    if (TakeDailyReward(engine, frame)) return;
    GameObject* area = engine.scene().Find("TapToStartArea");
    if (!TapButton(engine, area ? area->GetComponent<Button>() : nullptr) &&
        !UiEventSystem::Current())
      menu->Button_Menu_TapToStart();
    return;
  }
  auto* controller = scripts->GetComponent<PlayerController>();
  GameObject* ship = controller ? controller->Player.Get() : nullptr;
  if (!controller || !ship || !controller->canMove) {
    if (holding_) engine.input.ReleasePointer(engine.input.PointerPosition());
    holding_ = false;
    return;
  }
  if (ship != ship_.Get()) {  // a new scene, a new ship
    holding_ = false;
    plan_.reset();
    looks_.clear();
  }
  ship_ = ship;
  Vec2 at = ship->transform.Position();
  if (!holding_ || !engine.input.PointerHeld()) {
    Press(engine, at);
    return;
  }
  Vec2 hitHalf = controller->SpriteSize();
  if (auto* box = ship->GetComponent<Collider>()) hitHalf = box->Bounds().Size() * 0.5f;
  double now = engine.time.time;
  bool lapse = InLapse(now, engine.random.SeedValue());
  if (!plan_ || (frame >= planFrame_ + kReplanFrames && !lapse)) {
    looks_.emplace_back(now, ReadFlightView(engine, at, controller->SpriteSize(),
                                            controller->ScreenBounds(), hitHalf));
    // The newest look at least a reaction time old; what came up since is not seen yet.
    while (looks_.size() > 1 && looks_[1].first <= now - kReactionSeconds) looks_.pop_front();
    FlightView view =
        Advanced(looks_.front().second, static_cast<float>(now - looks_.front().first));
    view.ship = at;
    plan_ = FlightPlanner::Choose(view, plan_).to;
    planFrame_ = frame;
  }
  Vec2 target = *plan_;
  float top = std::max(0.0f, controller->ScreenBounds().y - controller->SpriteSize().y);
  if (std::optional<float> lane = TutorialLane(*scripts, top)) target.y = *lane;
  engine.input.MovePointer(engine.camera.WorldToScreenPoint(pressWorld_ + (target - shipAtPress_)));
}

}  // namespace sv
