/*
 * Builds the screen that walks the player through the shop and hands its parts to one
 * Tutorial_Shop component. The lookups come first, because the steps light existing shop buttons
 * and need the powerup popup; without that popup nothing is built. The layer is then filled from
 * back to front: touch guard, four-piece veil, lit copies of the buttons, speech panels, continue
 * button. A press on the continue button or on a tappable lit copy ends in
 * Tutorial_Shop::Continue, and the spotlight gets the rects of the lit copies as its focuses.
 */
#include "game/scenes/screens/shop_tutorial_screen.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/presentation/screen_rect_follower.h"
#include "game/presentation/slide_popup_ui.h"
#include "game/presentation/spotlight_backdrop.h"
#include "game/scenes/screens/appear_on_show.h"
#include "game/scenes/screens/dock_to_shown_panel.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/shop_layout.h"
#include "game/storefront/powerup_selected_popup.h"
#include "game/storefront/powerup_shop.h"
#include "game/storefront/shop_menu.h"
#include "game/tutorials/tutorial_shop.h"

namespace sv {

namespace kit = screen_kit;

namespace {

constexpr const char* kWho = "shop tutorial";

constexpr Color kVeil{0.02f, 0.03f, 0.09f, 0.78f};
constexpr Color kGlowLine{0.62f, 0.9f, 1.0f, 1};
constexpr Color kGlowHalo{0.62f, 0.9f, 1.0f, 0.28f};
constexpr Color kBody{0.86f, 0.9f, 1.0f, 1};
constexpr Color kHeading{0.62f, 0.9f, 1.0f, 1};
constexpr float kLitPadding = 12;  // the lit window reaches this far past the button

// Where each speech panel stands, and what it says. Panels keep clear of the button lit
// while they are up.
struct DialogueSpec {
  const char* name;
  Vec2 at;
  Vec2 size;
  const char* heading;
  const char* text;
};

constexpr Vec2 kWide{900, 250};
// At 440 wide this falls under the 600 limit in Dialogue, so the badge stands above the words;
// kWide puts them side by side.
constexpr Vec2 kSide{440, 400};

// BuildShopTutorial pairs these with shopDialogue1 to shopDialogue5 by position, not by name, so
// the order here decides which step shows which words. Its loop runs to a fixed 5: a new entry
// also needs a new field and a new bound.
const DialogueSpec kShopDialogues[] = {
    {"ShopDialogue1",
     {0, -40},
     kWide,
     "THE SHOP",
     "Welcome, pilot! Here your coins and gems turn into stronger ships and powerups."},
    {"ShopDialogue2",
     {0, 10},
     kWide,
     "POWERUPS",
     "This tab holds the cards that drop into your runs. Each level you buy makes a card "
     "stronger."},
    {"ShopDialogue3",
     {-200, 10},
     kWide,
     "SHIPS",
     "This tab is your hangar. Every ship flies with bonuses of its own."},
    {"ShopDialogue4",
     {-200, 10},
     kWide,
     "SHIPS",
     "A ship you buy with coins or gems is equipped at once. Switch back whenever you like."},
    {"ShopDialogue5", {200, 10}, kWide, "GEMS", "Short of gems? This tab has packs of them."},
};

// Paired by position with powerupDialogue1 to powerupDialogue5 in the same loop as the table
// above. The last two panels are only 200 high, which cuts their badge from 130 to 120.
const DialogueSpec kPowerupDialogues[] = {
    {"PowerupDialogue1",
     {120, 10},
     kWide,
     "YOUR FIRST POWERUP",
     "The <color=#FFD54D>Nuke!</color> wipes out every enemy around your ship. Let's get it!"},
    {"PowerupDialogue2",
     {120, 10},
     kWide,
     "YOUR FIRST POWERUP",
     "Tap the <color=#FFD54D>Nuke!</color> card to open it."},
    {"PowerupDialogue3",
     {728, -10},
     kSide,
     "PAY WITH COINS",
     "Tap the gold button to buy its first level with coins."},
    {"PowerupDialogue4",
     {-60, 418},
     {880, 200},
     "IT IS YOURS!",
     "From now on the Nuke! can turn up in your runs. Catch it!"},
    {"PowerupDialogue5",
     {-60, 418},
     {880, 200},
     "READY FOR LAUNCH",
     "When you are done shopping, <color=#FFD54D>Back</color> takes you to your next run."},
};

// Depth-first search that tests the object itself before its children. When several objects share
// a name, the first one in child order wins. A null object gives nullptr, so lookups can be
// chained without a check.
GameObject* FindBelow(GameObject* object, const std::string& name) {
  if (!object) return nullptr;
  if (object->name == name) return object;
  for (GameObject* child : object->transform.Children()) {
    if (GameObject* found = FindBelow(child, name)) return found;
  }
  return nullptr;
}

// A missing object is logged and gives nullptr, and the build goes on with a lit copy that has no
// target. The result is also nullptr, without a warning, when the object exists but has no
// RectTransform.
RectTransform* RectOf(GameObject* object, const std::string& name) {
  GameObject* found = FindBelow(object, name);
  if (!found) Log::Warning(std::string(kWho) + ": the shop has no \"" + name + "\" to light");
  return found ? found->GetComponent<RectTransform>() : nullptr;
}

// A thin bar along one edge of `parent`: edge 0 top, 1 bottom, 2 left, 3 right.
void EdgeBar(Scene& scene, GameObject* parent, int edge, float thickness, Color color) {
  // Indexed by `edge`, so the order must match the cases of the switch below.
  static const char* kNames[] = {"Top", "Bottom", "Left", "Right"};
  GameObject* bar = kit::Element(scene, kNames[edge], parent, {0, 0}, {0, 0});
  auto* rect = bar->GetComponent<RectTransform>();
  switch (edge) {
    case 0:
      rect->anchorMin = {0, 1};
      rect->anchorMax = {1, 1};
      // The anchors span the parent's full width, and sizeDelta adds to that span. On a 100 by 100
      // parent a bar of thickness 18 is 118 wide and 18 high, centred on the edge, so it also
      // covers both corners.
      rect->sizeDelta = {thickness, thickness};
      break;
    case 1:
      rect->anchorMin = {0, 0};
      rect->anchorMax = {1, 0};
      rect->sizeDelta = {thickness, thickness};
      break;
    case 2:
      rect->anchorMin = {0, 0};
      rect->anchorMax = {0, 1};
      // The side bars give up one thickness of height because the top and bottom bars already fill
      // the corners: 82 high in the same example. If they overlapped there, the translucent halo
      // would show brighter corners.
      rect->sizeDelta = {thickness, -thickness};
      break;
    default:
      rect->anchorMin = {1, 0};
      rect->anchorMax = {1, 1};
      rect->sizeDelta = {thickness, -thickness};
      break;
  }
  // The bars reach past the button on all sides, so they must not catch touches themselves.
  kit::Picture(bar, nullptr, color)->raycastTarget = false;
}

// The glowing frame around a lit button; it breathes so the eye finds it.
void GlowFrame(Scene& scene, GameObject* lit) {
  // The frame is a child of its own so that the pulse scales the frame alone and leaves the rect
  // of `lit`, which the spotlight uses as a focus, as it is.
  GameObject* frame = kit::Stretched(scene, "Frame", lit);
  // The wide halo goes in first, so the thin bright line is drawn over it.
  for (int edge = 0; edge < 4; ++edge) EdgeBar(scene, frame, edge, 18, kGlowHalo);
  for (int edge = 0; edge < 4; ++edge) EdgeBar(scene, frame, edge, 6, kGlowLine);
  auto* animator = frame->AddComponent<Animator>();
  AnimationClip pulse("Pulse", 1.1f);
  pulse.loop = true;
  // The last key repeats the first, so the loop has no jump. The height grows more than the width
  // (6% against 3.5%), as the buttons are usually wider than high.
  pulse.Track("", AnimProperty::Scale)
      .Key(0, {1, 1})
      .Key(0.55f, {1.035f, 1.06f}, Ease::InOutQuad)
      .Key(1.1f, {1, 1}, Ease::InOutQuad);
  animator->AddClip(std::move(pulse));
  // Must match the name given to the clip above.
  animator->defaultClip = "Pulse";
}

// A hand that taps at the bottom of a lit button that the player must press.
void TappingHand(Scene& scene, const SpriteCatalogue& sprites, GameObject* lit) {
  // Anchored to the middle of the bottom edge of `lit`, so the hand keeps its place there when the
  // follower moves or resizes the button's copy.
  GameObject* anchor = kit::Element(scene, "HandAnchor", lit, {0, 0}, {10, 10}, {0.5f, 0});
  GameObject* hand = kit::Element(scene, "Hand", anchor, {20, -28}, {150, 150});
  // The hand overlaps the button it points at; as a touch target it would swallow the very tap it
  // asks for.
  kit::Picture(hand, sprites.Find("tutorial_hand", kWho))->raycastTarget = false;
  auto* animator = hand->AddComponent<Animator>();
  AnimationClip tap("Tap", 0.9f);
  tap.loop = true;
  // One tap: the hand shrinks to 84% by 0.3 s, holds there until 0.45 s as if pressing, and is
  // back at full size at 0.9 s, where the loop restarts.
  tap.Track("", AnimProperty::Scale)
      .Key(0, {1, 1})
      .Key(0.3f, {0.84f, 0.84f}, Ease::OutQuad)
      .Key(0.45f, {0.84f, 0.84f})
      .Key(0.9f, {1, 1}, Ease::InOutQuad);
  animator->AddClip(std::move(tap));
  animator->defaultClip = "Tap";
}

// A lit copy of one of the shop's buttons: it lies over `target`, takes the touches there
// (calling `onTap` when given) and draws the glowing frame.
GameObject* Lit(Scene& scene, const SpriteCatalogue& sprites, GameObject* layer, const char* name,
                RectTransform* target, Tutorial_Shop* tutorial, bool tappable) {
  // The place and size are placeholders; the follower below is what ties the element to `target`.
  GameObject* lit = kit::Element(scene, name, layer, {0, 0}, {100, 100});
  auto* follower = lit->AddComponent<ScreenRectFollower>();
  follower->target = target;
  follower->padding = kLitPadding;
  kit::Picture(lit, nullptr, {0, 0, 0, 0});  // takes the touches over the button
  GlowFrame(scene, lit);
  if (tappable) {
    // The listener holds a Ref and checks it at each press, so it does nothing once the tutorial
    // object is gone. Lit copies that are not tappable have no listener: they still cover the
    // shop's button, but a press there does not advance the tutorial.
    Ref<Tutorial_Shop> ref(tutorial);
    lit->AddComponent<Button>()->onClick.AddListener([ref] {
      if (Tutorial_Shop* t = ref.Get()) t->Continue();
    });
    TappingHand(scene, sprites, lit);
  }
  return lit;
}

// A speech panel: the player's ship in a round badge as the speaker, a heading and the text.
// A narrow panel stacks the badge over the words.
GameObject* Dialogue(Scene& scene, const SpriteCatalogue& sprites, GameObject* layer,
                     const DialogueSpec& spec) {
  GameObject* panel = kit::Element(scene, spec.name, layer, spec.at, spec.size);
  kit::Picture(panel, sprites.Find("panel_dialog", kWho))->preserveAspect = false;
  // Positions below count from the panel's centre. Traced for a 900 by 250 panel: half is {450,
  // 125}, the badge is 130 and sits at {-345, 8}, and the words run from x -252 to 410, which
  // makes them 662 wide.
  const Vec2 half = spec.size / 2;
  const float inset = 40;
  const bool narrow = spec.size.x < 600;
  // Capped by the height left between the insets, so a low panel gets a smaller badge: 200 high
  // gives min(130, 120) = 120.
  const float badge = std::min(130.0f, spec.size.y - 2 * inset);
  Vec2 badgeAt =
      narrow ? Vec2{0, half.y - inset - badge / 2} : Vec2{-half.x + inset + badge / 2, 8};
  GameObject* speaker = kit::Element(scene, "Speaker", panel, badgeAt, {badge, badge});
  kit::Picture(speaker, sprites.Find("button_round", kWho))->raycastTarget = false;
  GameObject* ship = kit::Element(scene, "Ship", speaker, {0, 0}, {badge * 0.7f, badge * 0.7f});
  kit::Picture(ship, sprites.Find("ship_0", kWho))->raycastTarget = false;

  // The words fill what the badge leaves.
  const float left = narrow ? -half.x + inset : badgeAt.x + badge / 2 + 28;
  const float right = half.x - inset;
  // On a narrow panel the words start 12 below the badge. For 440 by 400 the badge centre is at y
  // 95, so top is 95 - 65 - 12 = 18.
  const float top = narrow ? badgeAt.y - badge / 2 - 12 : half.y - inset + 4;
  const float bottom = -half.y + inset;
  const float width = right - left;
  const float headingHeight = 48;
  Text* heading = kit::Label(
      kit::Element(scene, "Heading", panel, {(left + right) / 2, top - headingHeight / 2},
                   {width, headingHeight}),
      spec.heading, 36, FontFace::Bold, narrow ? TextAlignH::Center : TextAlignH::Left);
  heading->color = kHeading;
  heading->shrinkToFit = true;
  // The body takes what is left under the heading. With top 89 and bottom -85 on the 900 by 250
  // panel, textTop is 35 and the body is 120 high; longer words shrink to fit that box.
  const float textTop = top - headingHeight - 6;
  Text* text =
      kit::Label(kit::Element(scene, "Text", panel, {(left + right) / 2, (textTop + bottom) / 2},
                              {width, textTop - bottom}),
                 spec.text, 34, FontFace::Regular, narrow ? TextAlignH::Center : TextAlignH::Left);
  text->color = kBody;
  text->wrap = true;
  text->shrinkToFit = true;
  text->alignV = TextAlignV::Top;
  text->lineSpacing = 1.1f;
  AppearOnShow::AddTo(*panel);
  return panel;
}

}  // namespace

// `menu` and content.sprites are used without a null check, so both must be set. The tabs must
// exist by now, since their objects are looked up by name.
Tutorial_Shop* BuildShopTutorial(Scene& scene, const GameContent& content, ShopMenu* menu) {
  const SpriteCatalogue& sprites = *content.sprites;
  Screen* cards = menu->PowerupsTabCanvas.Get();
  GameObject* grid = cards ? FindBelow(&cards->gameObject(), "PowerupGrid") : nullptr;
  PowerupShop* shop = grid ? grid->GetComponent<PowerupShop>() : nullptr;
  PowerupSelectedPopup* popup = shop ? shop->powerupSelectPopup.Get() : nullptr;
  // One test covers the whole chain: no tab screen, no grid, no PowerupShop on it or no popup all
  // end here. It comes before the screen is made, so a failed build leaves nothing behind in the
  // scene.
  if (!popup) {
    Log::Warning(std::string(kWho) + ": the shop has no powerup cards tab; no tutorial");
    return nullptr;
  }
  Screen* screen = kit::MakeScreen(scene, "ShopTutorialCanvas", shop_layout::kTutorialSortOrder);
  GameObject* layer = kit::Stretched(scene, "Layer", &screen->gameObject());
  auto* tutorial = screen->gameObject().AddComponent<Tutorial_Shop>();

  // An invisible picture over the whole layer that takes touches. As the first child it lies
  // behind the rest, so the lit copies, panels and continue button get theirs before it.
  GameObject* guard = kit::Stretched(scene, "TouchGuard", layer);
  kit::Picture(guard, nullptr, {0, 0, 0, 0});
  tutorial->touchGuard = guard;

  GameObject* veil = kit::Stretched(scene, "Backdrop", layer);
  auto* spotlight = veil->AddComponent<SpotlightBackdrop>();
  // The pieces are handed over by index, in this order: top, bottom, left, right. Keep the names
  // and the slots in step.
  static const char* kPieces[] = {"ShadeTop", "ShadeBottom", "ShadeLeft", "ShadeRight"};
  for (int i = 0; i < 4; ++i) {
    GameObject* piece = kit::Element(scene, kPieces[i], veil, {0, 0}, {0, 0});
    kit::Picture(piece, nullptr, kVeil);
    spotlight->pieces[static_cast<size_t>(i)] = piece->GetComponent<RectTransform>();
  }
  tutorial->background = veil;

  GameObject* frame = &menu->gameObject();
  GameObject* popupObject = &popup->gameObject();
  // Describes one lit copy; `field` is a pointer to the Tutorial_Shop member that will hold it,
  // which lets one loop fill six different fields.
  struct LitSpec {
    Ref<GameObject> Tutorial_Shop::*field;
    const char* name;
    RectTransform* target;
    bool tappable;
  };
  const LitSpec lits[] = {
      {&Tutorial_Shop::powerupsTabButton, "PowerupsTabHighlight",
       RectOf(frame, "PowerupsTabButton"), false},
      {&Tutorial_Shop::shipsTabButton, "ShipsTabHighlight", RectOf(frame, "ShipsTabButton"), false},
      {&Tutorial_Shop::shopTabButton, "GemsTabHighlight", RectOf(frame, "GemsTabButton"), false},
      // Follows the card's slot once the grid has made it.
      {&Tutorial_Shop::powerupButton, "CardHighlight", nullptr, true},
      {&Tutorial_Shop::buyPowerupButton, "BuyHighlight", RectOf(popupObject, "PayCoinsButton"),
       true},
      {&Tutorial_Shop::backButton, "BackHighlight", RectOf(frame, "Back"), false},
  };
  // The copies are hidden as soon as they are registered, so none is lit until something switches
  // it on. The spotlight keeps the rects of all six, hidden ones included.
  for (const LitSpec& spec : lits) {
    GameObject* lit = Lit(scene, sprites, layer, spec.name, spec.target, tutorial, spec.tappable);
    tutorial->*spec.field = lit;
    spotlight->focuses.push_back(lit->GetComponent<RectTransform>());
    lit->SetActive(false);
  }

  // Collects all ten panels, both sets interleaved, so that one continue button can serve them
  // all.
  std::vector<Ref<RectTransform>> panels;
  Ref<GameObject> Tutorial_Shop::*const shopFields[] = {
      &Tutorial_Shop::shopDialogue1, &Tutorial_Shop::shopDialogue2, &Tutorial_Shop::shopDialogue3,
      &Tutorial_Shop::shopDialogue4, &Tutorial_Shop::shopDialogue5};
  Ref<GameObject> Tutorial_Shop::*const powerupFields[] = {
      &Tutorial_Shop::powerupDialogue1, &Tutorial_Shop::powerupDialogue2,
      &Tutorial_Shop::powerupDialogue3, &Tutorial_Shop::powerupDialogue4,
      &Tutorial_Shop::powerupDialogue5};
  for (int i = 0; i < 5; ++i) {
    GameObject* shopPanel = Dialogue(scene, sprites, layer, kShopDialogues[i]);
    tutorial->*shopFields[i] = shopPanel;
    GameObject* powerupPanel = Dialogue(scene, sprites, layer, kPowerupDialogues[i]);
    tutorial->*powerupFields[i] = powerupPanel;
    panels.push_back(shopPanel->GetComponent<RectTransform>());
    panels.push_back(powerupPanel->GetComponent<RectTransform>());
  }
  // The last shop dialogue and the tab highlights start hidden in the scene itself.
  (tutorial->shopDialogue5.Get())->SetActive(false);

  Ref<Tutorial_Shop> ref(tutorial);
  // Made after the panels so that it is drawn over them. Its position here is only a start, as the
  // dock component below is given the panels and an offset.
  Button* next = kit::MakeButton(scene, "TutorialContinueButton", layer, {0, 0}, {260, 92},
                                 sprites.Find("button_gold", kWho), "NEXT", [ref] {
                                   if (Tutorial_Shop* t = ref.Get()) t->Continue();
                                 });
  auto* dock = next->gameObject().AddComponent<DockToShownPanel>();
  dock->panels = panels;
  dock->offset = {-170, -6};
  tutorial->continueButton = &next->gameObject();

  tutorial->powerupShop = shop;
  tutorial->powerupSelectPopup = popup;
  tutorial->powerupSelectSlideUI = popup->popup;
  // Both close controls are optional: when one is not found its field is left as it was, and no
  // warning is logged.
  if (GameObject* close = FindBelow(popupObject, "CloseButton")) {
    tutorial->powerupSelect_backButton = close->GetComponent<Button>();
  }
  if (GameObject* veilButton = FindBelow(popupObject, "BackgroundOverlay")) {
    tutorial->powerupSelect_backgroundBackButton = veilButton->GetComponent<Button>();
  }
  return tutorial;
}

}  // namespace sv
