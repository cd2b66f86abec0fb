#include "platform/headless/shop_bot.h"

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/ui/paged_scroller.h"
#include "engine/ui/rect_transform.h"
#include "game/content/card.h"
#include "game/powerups/powerup_list.h"
#include "game/shop/ship_list.h"
#include "game/storefront/ship_selection.h"
#include "game/tutorials/tutorial_shop.h"

namespace sv {

namespace {

constexpr int kSettleFrames = 40;    // a tab to switch, a popup to slide in or out
constexpr int kAnnounceFrames = 30;  // the purchase's announcement to start
constexpr int kMaxPurchasesPerVisit = 12;

bool SameChoice(const ShopChoice& a, const ShopChoice& b) {
  return a.kind == b.kind && a.id == b.id && a.withGems == b.withGems;
}

// The first object named `name` at or below `object`, depth first.
GameObject* FindBelow(GameObject* object, const std::string& name) {
  if (!object) return nullptr;
  if (object->name == name) return object;
  for (GameObject* child : object->transform.Children()) {
    if (GameObject* found = FindBelow(child, name)) return found;
  }
  return nullptr;
}

// Where a control sits on the screen, when it is there and shown.
bool CentreOf(Engine& engine, const std::string& root, const std::string& name, Vec2& centre) {
  GameObject* control = FindBelow(engine.scene().Find(root), name);
  if (!control || !control->ActiveInHierarchy()) return false;
  auto* rect = control->GetComponent<RectTransform>();
  if (!rect) return false;
  Rect r = rect->ScreenRect();
  centre = {r.x + r.w / 2, r.y + r.h / 2};
  return true;
}

// The shop tutorial of this visit while it runs, or nullptr.
Tutorial_Shop* RunningTutorial(Engine& engine) {
  GameObject* canvas = engine.scene().Find("ShopTutorialCanvas");
  auto* tutorial = canvas ? canvas->GetComponent<Tutorial_Shop>() : nullptr;
  return tutorial && tutorial->IsRunning() ? tutorial : nullptr;
}

}  // namespace

bool ShopBot::TapTutorial(Engine& engine) {
  if (!RunningTutorial(engine)) {
    // The tutorial leaves the card's popup open over the shop: close it before shopping.
    if (tutorialSeen_) taps_.push_front({"PowerupSelectCanvas", "CloseButton", 0});
    tutorialSeen_ = false;
    return false;
  }
  tutorialSeen_ = true;
  // What the tutorial lets the player press: its continue button, or the lit button it asks
  // for. Neither shown: the tutorial is between steps (a popup sliding in).
  for (const char* name : {"TutorialContinueButton", "CardHighlight", "BuyHighlight"}) {
    Vec2 centre;
    if (CentreOf(engine, "ShopTutorialCanvas", name, centre)) {
      engine.input.PressPointer(centre);
      engine.input.MovePointer(centre);
      pressed_ = true;
      break;
    }
  }
  wait_ = kSettleFrames;
  return true;
}

void ShopBot::Begin() {
  taps_.clear();
  wait_ = kSettleFrames;
  pressed_ = false;
  purchases_ = 0;
  left_ = false;
  planned_ = false;
  tutorialSeen_ = false;
}

void ShopBot::PlanPurchase(const ShopChoice& choice) {
  if (choice.kind == ShopChoice::Kind::Ship) {
    taps_.push_back({"ShopCanvas", "ShipsTabButton", kSettleFrames});
    // The picker's button opens the buy popup of the ship on its page.
    taps_.push_back({"ChooseShipTabCanvas", "EquipButton", kSettleFrames, choice.id});
    taps_.push_back(
        {"ShipSelectCanvas", choice.withGems ? "BuyWithGems" : "BuyWithCoins", kSettleFrames});
    // The popup closes itself after the purchase; the announcement plays meanwhile.
    taps_.push_back({"ShopCanvas", "PowerupsTabButton", kAnnounceFrames});
  }
  if (choice.kind == ShopChoice::Kind::Card) {
    taps_.push_back({"ShopCanvas", "PowerupsTabButton", kSettleFrames});
    taps_.push_back({"PowerupsTabCanvas", "Slot_" + std::to_string(choice.id), kSettleFrames});
    taps_.push_back({"PowerupSelectCanvas", "PayCoinsButton", kSettleFrames});
    taps_.push_back({"PowerupSelectCanvas", "CloseButton", kAnnounceFrames});
  }
}

void ShopBot::Leave() {
  taps_.push_back({"ShopCanvas", "Back", kSettleFrames});
}

void ShopBot::Plan(Engine& engine) {
  std::vector<Ship> ships;
  if (ShipList* list = ShipList::Instance()) ships = list->GetShips();
  std::vector<Card> cards;
  if (PowerupList* list = PowerupList::Instance()) cards = list->cards;
  ShopChoice next = ShopChoice::Next(ships, cards);
  // A choice that comes back unchanged after its taps did not go through: stop shopping
  // rather than tap the same buttons for ever.
  bool stuck = planned_ && SameChoice(next, last_);
  if (planned_ && !stuck) ++purchases_;
  (void)engine;
  if (!next.Any() || stuck || purchases_ >= kMaxPurchasesPerVisit) {
    Leave();
    planned_ = false;
    return;
  }
  last_ = next;
  planned_ = true;
  PlanPurchase(next);
  if (taps_.empty()) Leave();  // nothing this shop lets the bot tap for it
}

void ShopBot::BeforeFrame(Engine& engine) {
  if (pressed_) {
    // The second half of a tap: up where it went down (the Back button's too, which is what
    // clicks it).
    engine.input.ReleasePointer(engine.input.PointerPosition());
    pressed_ = false;
    return;
  }
  if (left_) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  if (TapTutorial(engine)) return;
  if (taps_.empty()) Plan(engine);
  Tap tap = taps_.front();
  taps_.pop_front();
  if (tap.page >= 0) {
    auto* picker = engine.scene().FindObjectOfType<ShipSelection>();
    PagedScroller* pages = picker ? picker->scrollSnap.Get() : nullptr;
    int at = pages ? pages->TargetPage() : tap.page;
    if (at != tap.page) {
      // One arrow tap toward the page, then this tap again.
      taps_.push_front(tap);
      tap = {"ChooseShipTabCanvas", at < tap.page ? "NextShip" : "PreviousShip", 0};
    }
  }
  Vec2 centre;
  if (CentreOf(engine, tap.root, tap.name, centre)) {
    engine.input.PressPointer(centre);
    engine.input.MovePointer(centre);
    pressed_ = true;
  }
  if (tap.root == "ShopCanvas" && tap.name == "Back") left_ = true;
  wait_ = taps_.empty() ? kSettleFrames : taps_.front().waitFrames;
}

}  // namespace sv
