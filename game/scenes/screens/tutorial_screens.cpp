/*
 * Builds the tutorials' canvas and wires it to one Tutorial_Game, whose public fields receive each
 * dialogue, highlight, button and spawn template. BuildTutorialScreens runs top down: delays and
 * templates first, then the canvas with its backdrop, the movement hint, the three groups of
 * dialogues and the continue button, and last the references into the other screens. Control comes
 * back later through the callbacks left on the buttons and rings, which hold a Ref to the tutorial
 * or the ship and check it at each call.
 */
#include "game/scenes/screens/tutorial_screens.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "game/content/game_content.h"
#include "game/flow/level_loader.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/powerups/item_spawning.h"
#include "game/run/enemy_spawner.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/tutorial_dialogue_kit.h"
#include "game/tutorials/tutorial_game.h"

namespace sv {

namespace kit = screen_kit;
namespace tk = tutorial_kit;

namespace {

// Above the run's displays and the game-over screen, below the screens after a run.
constexpr int kTutorialOrder = 32;

// Anchors are fractions of the parent with y upward, so offsets from kTopRight are negative to go
// left and down into the screen.
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kGateBackdrop{0.01f, 0.02f, 0.06f, 0.8f};

// The tutorial's enemies are the run's own: an asteroid of middling toughness and the ship.
constexpr const char* kTutorialAsteroid = "AsteroidMedium";
// These names are compared letter by letter with those in the loaded content, so a rename in the
// data must be made here too.
constexpr const char* kTutorialEnemyShip = "EnemyShip";
constexpr const char* kNukeCard = "Nuke!";

const char* const kFlightSchool = "FLIGHT SCHOOL";
const char* const kShopHeading = "THE SHOP";
const char* const kPowerupHeading = "POWERUPS";

// Finds an enemy's template by its name. The content's name list and the spawner's Enemies run in
// parallel, so the index of the name is also the index of the template; reordering one list alone
// would pick the wrong enemy.
Template EnemyTemplate(Scene& scene, const GameContent& content, const char* name) {
  GameObject* object = scene.Find("EnemySpawner");
  auto* spawner = object ? object->GetComponent<EnemySpawner>() : nullptr;
  const std::vector<std::string>& names = content.enemies.spawner.Enemies;
  // A missing spawner skips the loop, and the shorter of the two lists ends it, so neither is read
  // past its end.
  for (size_t i = 0; spawner && i < names.size() && i < spawner->Enemies.size(); ++i) {
    if (names[i] == name) return spawner->Enemies[i];
  }
  Log::Error(std::string("tutorials: the enemy \"") + name +
             "\" is not among the spawner's enemies in data/enemies.json");
  // An empty template goes back after the log entry, and the rest of the screens are still built.
  return {};
}

// The same parallel lookup as EnemyTemplate, with the content's cards against the item spawner's
// cardPickups.
Template NukePickup(Scene& scene, const GameContent& content) {
  GameObject* object = scene.Find("ItemSpawner");
  auto* spawner = object ? object->GetComponent<ItemSpawning>() : nullptr;
  for (size_t i = 0; spawner && i < content.cards.size() && i < spawner->cardPickups.size(); ++i) {
    if (content.cards[i].name == kNukeCard) return spawner->cardPickups[i];
  }
  Log::Error("tutorials: no \"Nuke!\" card in data/cards.json for the powerup tutorial");
  return {};
}

// A null canvas, a missing child and a child without a Button all give an empty reference, with
// nothing logged.
Ref<Button> ButtonNamed(GameObject* canvas, const char* name) {
  GameObject* object = canvas ? canvas->FindChild(name) : nullptr;
  return object ? object->GetComponent<Button>() : nullptr;
}

Ref<GameObject> ChildNamed(GameObject* parent, const char* name) {
  return parent ? parent->FindChild(name) : nullptr;
}

// What the dialogue builders share. It holds plain references and lives only while
// BuildTutorialScreens runs, so no callback may capture it.
struct Builder {
  Scene& scene;
  const SpriteCatalogue& sprites;
  GameObject* screen;

  GameObject* Say(const char* name, const char* heading, const char* text, bool veil = true) {
    return tk::Dialogue(scene, sprites, screen, name, heading, text, veil);
  }
  // A dialogue about a display: a glow over it (`glowAt`, `glowSize` from `anchor`) and the
  // hand pointing at `handAt` from the side `angle` gives.
  GameObject* SayAbout(const char* name, const char* heading, const char* text, Vec2 glowAt,
                       Vec2 glowSize, Vec2 anchor, Vec2 handAt, float angle) {
    // Glow and hand are children of the dialogue, so they come and go with it. Both are placed
    // from the same anchor, which lets them be moved together.
    GameObject* dialogue = Say(name, heading, text);
    tk::Glow(scene, sprites, dialogue, glowAt, glowSize, anchor);
    tk::Pointer(scene, sprites, dialogue, handAt, anchor, angle);
    return dialogue;
  }
};

// Creates the flight school's dialogues and stores each in its field of `t`. `ship` is handed on
// as a function, so that the ring can ask for the ship again instead of keeping a raw pointer.
void BuildGameplayDialogues(Builder& b, Tutorial_Game& t, std::function<GameObject*()> ship) {
  t.astroidDialogue1 = b.Say("AstroidDialogue1", kFlightSchool,
                             "Asteroids drift in from the right. Touching one wrecks your ship, "
                             "so keep clear of them.");
  GameObject* fire = b.Say("AstroidDialogue2", kFlightSchool,
                           "Keep your finger down and your ship fires. Line up and "
                           "<color=#FFD75A>shoot the asteroid!</color>");
  tk::Ring(b.scene, b.sprites, fire, {0, 0}, 200, kCentre, ship);
  t.astroidDialogue2 = fire;

  t.expDialogue1 = b.Say("ExpDialogue1", kFlightSchool,
                         "Wrecks burst into orbs that fly to you. The "
                         "<color=#7CFF9A>green orbs</color> are experience.");
  // The glow is 76 high around y 60, so it covers 22 to 98 above the screen's foot; the fingertip
  // at 104 comes from above and stops just short of it.
  t.expDialogue2 = b.SayAbout("ExpDialogue2", kFlightSchool,
                              "Experience fills this bar. Each new level makes your guns fire "
                              "harder.",
                              {-60, 60}, {860, 76}, kBottom, {0, 104}, 180);

  t.enemyShipDialogue1 = b.Say("EnemyShipDialogue1", kFlightSchool,
                               "Enemy ships shoot back. Slip between their bullets or fly "
                               "around them.");
  t.enemyShipDialogue2 = b.Say("EnemyShipDialogue2", kFlightSchool,
                               "Here comes one. <color=#FFD75A>Take it down</color> before it "
                               "gets past you!");

  t.currencyDialogue1 = b.Say("CurrencyDialogue1", kFlightSchool,
                              "The <color=#FFD75A>gold orbs</color> are coins. Every coin you "
                              "collect is yours to keep.");
  // The glow reaches from 320 to 20 left of the screen's right edge, and the hand stands at 330,
  // pointing in from the left. The sprite numbers in these texts are the slots set by
  // FillWalletGlyphs.
  t.currencyDialogue2 = b.SayAbout("CurrencyDialogue2", kFlightSchool,
                                   "Your coins <sprite=0>. Spend them in the shop on powerups and "
                                   "new ships.",
                                   {-170, -50}, {300, 58}, kTopRight, {-330, -50}, 270);
  // The same layout as for the coins, 54 lower, on the row of the gems.
  t.currencyDialogue3 = b.SayAbout("CurrencyDialogue3", kFlightSchool,
                                   "Your gems <sprite=1>: rare, from ranks and lucky boxes. They "
                                   "buy the finest ships.",
                                   {-170, -104}, {300, 58}, kTopRight, {-330, -104}, 270);

  t.endDialogue1 = b.Say("EndDialogue1", kFlightSchool,
                         "One hit ends a run, so stay sharp. Powerups from the shop help "
                         "you last longer.");
  t.endDialogue2 = b.Say("EndDialogue2", kFlightSchool,
                         "Your score is the distance you fly: every second in the air adds "
                         "<color=#FFD75A>1km</color>.");
  // Here the glow ends at x 190 + 170 = 360, and the hand at 380 points in from the right.
  t.endDialogue3 = b.SayAbout("EndDialogue3", kFlightSchool,
                              "Your distance and your best one. Training is over: good luck "
                              "out there, pilot!",
                              {190, -77}, {340, 120}, kTopLeft, {380, -77}, 90);
}

// `t` is used only during this call to fill the fields; `tutorial` is the reference the ring's
// callback keeps, because the callback outlives the call.
void BuildPowerupDialogues(Builder& b, Tutorial_Game& t, Ref<Tutorial_Game> tutorial) {
  GameObject* pickup = b.Say("PowerupDialogue1", kPowerupHeading,
                             "A powerup! The cards you buy in the shop drift in during your "
                             "runs.");
  // Asks anew at each call which object is tracked, so the rings need no pickup to exist while the
  // screens are built. It gives null once the tutorial is gone.
  auto tracked = [tutorial]() -> GameObject* {
    Tutorial_Game* t = tutorial.Get();
    return t ? t->TrackedObject() : nullptr;
  };
  tk::Ring(b.scene, b.sprites, pickup, {0, 0}, 190, kCentre, tracked);
  t.powerupDialogue1 = pickup;
  GameObject* fly = b.Say("PowerupDialogue2", kPowerupHeading,
                          "This is your <color=#FFD75A>Nuke!</color> Fly into it and "
                          "watch what it does to the ships behind it.");
  tk::Ring(b.scene, b.sprites, fly, {0, 0}, 190, kCentre, tracked);
  t.powerupDialogue2 = fly;
  t.powerupDialogue3 = b.Say("PowerupDialogue3", kPowerupHeading,
                             "Boom! The nuke wipes out every enemy on the screen.");
  t.powerupDialogue4 = b.Say("PowerupDialogue4", kPowerupHeading,
                             "Upgrade your cards in the shop to make them stronger. Now go "
                             "and fly!");
}

// The gate's two dialogues go without a veil, since the gate has its own backdrop, which
// BuildTutorialScreens makes.
void BuildShopGate(Builder& b, const GameContent& content, Tutorial_Game& t) {
  t.shopDialogue1 = b.Say("ShopDialogue1", kShopHeading,
                          "You have earned your first rank! Time to spend those coins on "
                          "something useful.",
                          false);
  GameObject* go = b.Say("ShopDialogue2", kShopHeading,
                         "Tap the shop: your first powerup is waiting there.", false);
  // This goes with the button's {-270, -390} below: the same x and 100 higher, with the hand
  // pointing down. Move the two together.
  tk::Pointer(b.scene, b.sprites, go, {-270, -290}, kCentre, 180);
  t.shopDialogue2 = go;

  // A copy of the game-over screen's shop button, in the same place, lit above the backdrop.
  const Sprite* round = content.sprites->Find("button_round", "shop gate");
  Button* shop = kit::MakeButton(b.scene, "TutorialShopButton", b.screen, {-270, -390}, {130, 130},
                                 round, "", [] {
                                   // The loader is looked up at the tap, not while building;
                                   // without one the tap does nothing.
                                   if (LevelLoader* loader = LevelLoader::Instance())
                                     loader->LoadLevel(scenes::kCustomiseShip);
                                 });
  GameObject* icon = kit::Element(b.scene, "Icon", &shop->gameObject(), {0, 0}, {68, 68});
  // The icon covers the middle of the button, so it must not catch the taps meant for the button
  // under it.
  kit::Picture(icon, content.sprites->Find("icon_shop", "shop gate"))->raycastTarget = false;
  // As a child of the button the ring is shown and hidden with it, and without a `follow` it stays
  // on the button's centre.
  tk::Ring(b.scene, b.sprites, &shop->gameObject(), {0, 0}, 230, kCentre);
  t.tutorialShopButton = &shop->gameObject();
}

// Sets the tutorial's timing in one place, over whatever values the component started with.
void SetDelays(Tutorial_Game& t) {
  t.startDelay_Movement = 0.6f;
  t.minimumDragTime = 1.2f;
  t.startDelay_Astroid = 1.0f;
  t.startDelay_EXP = 1.5f;  // the orbs of the asteroid reach the ship first
  t.startDelay_Enemy = 1.0f;
  t.startDelay_Currency = 1.5f;
  t.startDelay_End = 0.8f;
  t.endDelay = 1.0f;
  t.startDelay_shopTutorialStart = 0.8f;
  t.startDelay_Powerup = 1.0f;
}

}  // namespace

// The spawners, the player and the linked screens must exist before this call, because they are
// looked up here once and not searched for again. `content.sprites` must not be null.
void BuildTutorialScreens(Scene& scene, const GameContent& content,
                          const TutorialScreenLinks& links) {
  Tutorial_Game* tutorial = links.tutorial;
  // A scene without a tutorial gets no canvas at all.
  if (!tutorial) return;
  Tutorial_Game& t = *tutorial;
  SetDelays(t);
  t.astroidPrefab = EnemyTemplate(scene, content, kTutorialAsteroid);
  t.enemyShipPrefab = EnemyTemplate(scene, content, kTutorialEnemyShip);
  t.nukePowerupPrefab = NukePickup(scene, content);

  GameObject* screen = &kit::MakeScreen(scene, "TutorialCanvas", kTutorialOrder)->gameObject();
  Builder b{scene, *content.sprites, screen};
  // The backdrop comes before the dialogues and the shop button because those have to lie above
  // it; keep it the first child of the canvas.
  GameObject* backdrop = kit::Stretched(scene, "ShopBackground", screen);
  kit::Picture(backdrop, nullptr, kGateBackdrop);
  t.shopBackground = backdrop;

  // Held as a Ref, so that the callback gives null after the ship is destroyed instead of a
  // dangling pointer.
  Ref<GameObject> player = scene.FindWithTag(tags::kPlayer);
  auto ship = [player]() -> GameObject* { return player.Get(); };
  t.moveTutorial = tk::MoveHint(scene, *content.sprites, screen, ship);
  BuildGameplayDialogues(b, t, ship);
  BuildPowerupDialogues(b, t, tutorial);
  BuildShopGate(b, content, t);

  // The button may be tapped after the tutorial is gone, so its callback holds a Ref and checks
  // it.
  Ref<Tutorial_Game> ref(tutorial);
  // One button serves all the dialogues: its place is fixed to the common panel at {0 + 390, 215 -
  // 150} = {390, 65}, and Continue decides what a tap means.
  Button* next =
      kit::MakeButton(scene, "TutorialContinueButton", screen, tk::kContinueAt, tk::kContinueSize,
                      content.sprites->Find("button_primary", "tutorials"), "CONTINUE", [ref] {
                        if (Tutorial_Game* tg = ref.Get()) tg->Continue();
                      });
  t.continueButton = &next->gameObject();

  // The displays are found by their object names. A null screen or a renamed child leaves the
  // field empty without a message, so names changed in the other builders must be changed here as
  // well.
  GameObject* hud = links.runHud;
  t.coinsText = ChildNamed(hud, "MoneyText");
  t.gemsText = ChildNamed(hud, "CashText");
  t.scoreText = ChildNamed(hud, "ScoreText");
  t.highscoreText = ChildNamed(hud, "HighScoreText");
  t.expBar = ChildNamed(hud, "InGameExpBar");
  t.expLevelText = ChildNamed(hud, "LevelText");
  t.menuShopButton = ChildNamed(links.menuCanvas, "ShopButton");
  // These are stored as Button components, while the menu's shop button above is stored as a whole
  // object.
  GameObject* over = links.gameOverCanvas;
  t.gameoverRetryButton = ButtonNamed(over, "RetryButton");
  t.gameoverShopButton = ButtonNamed(over, "ShopButton");
  t.gameoverShareButton = ButtonNamed(over, "ShareButton");
  t.gameoverAcheivementsButton = ButtonNamed(over, "AchievementsButton");
  t.gameoverLeaderboardButton = ButtonNamed(over, "LeaderboardButton");
}

}  // namespace sv
