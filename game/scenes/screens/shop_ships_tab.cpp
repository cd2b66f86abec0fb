/*
 * Builds the ship picker as two screens: a draggable row of ship tiles with page markers, arrows
 * and an equip button, and a purchase popup that sorts above it. The popup is made first, because
 * each tile gets a pointer to it. The functions here create and place objects, then hand
 * references to ShipSelection, ShipSelectionItem and ShipSelectPopup, whose methods the buttons
 * call. The callbacks hold a Ref and test it, so a tap does nothing once its component is gone. A
 * ship's id doubles as its page number in the carousel.
 */
#include "game/scenes/screens/shop_ships_tab.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/paged_scroller.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/presentation/slide_popup_ui.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/shop_layout.h"
#include "game/scenes/screens/text_sprite_sheets.h"
#include "game/storefront/bought_popup.h"
#include "game/storefront/ship_bonus_text.h"
#include "game/storefront/ship_select_popup.h"
#include "game/storefront/ship_selection.h"
#include "game/storefront/ship_selection_item.h"

namespace sv {

namespace kit = screen_kit;
namespace layout = shop_layout;

namespace {

constexpr const char* kWho = "ships tab";

// The carousel: tiles side by side, the current one in the middle at full size.
constexpr Vec2 kTileSize{330, 440};
// Tiles are 330 wide, so they would stand 60 apart at full size. With the neighbours scaled to
// 0.86, about 83 is left on either side of the middle tile.
constexpr float kPageSpacing = 390;
constexpr float kSidePageScale = 0.86f;
// The area is 740 high, from 370 to -370. The carousel takes 345 to -155, the markers -190 to -220
// and the equip button -240 to -360, so a change to one of these heights or positions has to leave
// room for the others.
constexpr float kCarouselY = 95;  // in the tab's content area, from its centre
constexpr float kCarouselHeight = 500;
constexpr float kMarkersY = -205;
constexpr float kButtonsY = -300;
// Inside a tile: the picture's centre ("0") for locked ships and ships without bonuses; a
// ship with bonuses sits higher, above its list.
constexpr float kShowcaseY = 36;
// Added to kShowcaseY: a raised ship has its centre 76 above the tile's centre, one at "0" only
// 36.
constexpr float kRaisedBy = 40;
constexpr Vec2 kShipSize{210, 210};
constexpr Vec2 kShadowOffset{8, -12};

constexpr Color kShadow{0, 0, 0, 0.45f};
constexpr Color kCoverTint{1, 1, 1, 0.82f};
constexpr Color kPriceColor{1.0f, 0.93f, 0.62f, 1};
constexpr Color kTextOutline{0.02f, 0.04f, 0.16f, 0.95f};
constexpr Color kTitleColor{0.62f, 0.9f, 1.0f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr Color kHandle{0.75f, 0.9f, 1.0f, 0.45f};
constexpr Color kClear{0, 0, 0, 0};

const Sprite* Art(const SpriteCatalogue& sprites, const char* name) {
  return sprites.Find(name, kWho);
}

// For decoration laid over something that can be tapped: the image no longer takes the touch, so
// it reaches what is below. Returns its argument so that the call can wrap kit::Picture.
Image* Flat(Image* image) {
  image->raycastTarget = false;
  return image;
}

// A ship picture with its shadow under it; returns the picture and the shadow's image.
GameObject* ShipPicture(Scene& scene, GameObject* parent, Vec2 at, Vec2 size, Image*& picture,
                        Image*& shadow) {
  GameObject* ship = kit::Element(scene, "Ship", parent, at, size);
  // Made before the picture so that it lies under it. Both images start without a sprite and go
  // back to the caller, who passes them on to the component that shows the ship.
  shadow = Flat(
      kit::Picture(kit::Element(scene, "Shadow", ship, kShadowOffset, size), nullptr, kShadow));
  picture = Flat(kit::Picture(kit::Stretched(scene, "Picture", ship), nullptr));
  // Both must treat the aspect alike, or the shadow would no longer match the ship's outline.
  shadow->preserveAspect = picture->preserveAspect = true;
  return ship;
}

// The outline grows with the font size, 6 % of it: a size of 50 gets an outline of 3.
Text* OutlinedLabel(GameObject* element, const std::string& text, float size, Color color,
                    FontFace face = FontFace::Bold) {
  Text* label = kit::Label(element, text, size, face);
  label->color = color;
  label->outlineWidth = size * 0.06f;
  label->outlineColor = kTextOutline;
  return label;
}

// The area under the shop's header and tab bar.
GameObject* ContentArea(Scene& scene, GameObject* screen) {
  GameObject* area = kit::Stretched(scene, "ShipsArea", screen);
  auto* rect = area->GetComponent<RectTransform>();
  // On a stretched rectangle the size is relative to the parent, so -340 leaves 740 of 1080.
  // Moving the centre down by 130 then puts the top 300 below the screen's top edge and the bottom
  // 40 above its lower edge.
  rect->sizeDelta = {0, -(layout::kContentTop + layout::kContentBottom)};
  rect->SetAnchoredPosition({0, (layout::kContentBottom - layout::kContentTop) / 2});
  return area;
}

// Creates the parts for every state of a tile at once, the selected outline, the bonus list and
// the lock, and gives the item references to them. The tile is placed at the row's origin; the
// page spacing is not applied here.
ShipSelectionItem* BuildTile(Scene& scene, const SpriteCatalogue& sprites, GameObject* row,
                             const Ship& ship) {
  std::string id = std::to_string(ship.id);
  GameObject* tile = kit::Element(scene, "ShipTile" + id, row, {0, 0}, kTileSize);
  Image* face = kit::Picture(tile, Art(sprites, "card_tile"));
  face->preserveAspect = false;
  auto* button = tile->AddComponent<Button>();
  button->targetGraphic = face;
  button->pressedScale = 0.96f;
  auto* item = tile->AddComponent<ShipSelectionItem>();
  item->shipID = ship.id;
  item->sprites = &sprites;

  GameObject* outline = kit::Stretched(scene, "SelectedOutline", tile);
  Image* outlineImage = Flat(kit::Picture(outline, Art(sprites, "card_tile_selected")));
  outlineImage->preserveAspect = false;
  // A child of the outline, so deactivating the outline's object takes the badge and its check
  // mark with it.
  GameObject* badge = kit::Element(scene, "EquippedBadge", outline, {128, 182}, {76, 76});
  Flat(kit::Picture(badge, Art(sprites, "button_buy")))->preserveAspect = false;
  Flat(kit::Picture(kit::Element(scene, "Check", badge, {0, 0}, {48, 48}),
                    Art(sprites, "icon_check")));

  GameObject* showcase = kit::Element(scene, "Showcase", tile, {0, kShowcaseY}, kShipSize);
  Image* picture = nullptr;
  Image* shadow = nullptr;
  // The ship starts in the raised position whether or not it has bonuses; the item receives its
  // transform and `hasBonuses`, which is what choosing between the two heights needs.
  GameObject* shipObject = ShipPicture(scene, showcase, {0, kRaisedBy}, kShipSize, picture, shadow);

  std::string bonuses = DescribeShipBonuses(ship.bonuses);
  GameObject* list = kit::Element(scene, "Bonuses", tile, {0, -136}, {290, 140});
  Text* lines = OutlinedLabel(list, bonuses, 29, Color::White());
  lines->lineSpacing = 1.1f;
  lines->shrinkToFit = true;

  // Created after the ship and the bonuses so that it covers them; the cover's 0.82 alpha lets
  // them show through faintly. Cover and lock icon take no touches, so a tap on them still reaches
  // the tile's button.
  GameObject* lock = kit::Stretched(scene, "Lock", tile);
  Image* cover = Flat(kit::Picture(lock, Art(sprites, "card_tile_locked"), kCoverTint));
  cover->preserveAspect = false;
  Flat(kit::Picture(kit::Element(scene, "LockIcon", lock, {-122, 176}, {52, 52}),
                    Art(sprites, "icon_lock")));
  GameObject* priceObject = kit::Element(scene, "Price", lock, {0, -20}, {250, 300});
  // Scaling turns the 250x300 box into 325x390, which still fits the 330x440 tile.
  priceObject->transform.localScale = {1.3f, 1.3f};  // keeps the small gem line readable
  Text* price = OutlinedLabel(priceObject, "", 34, kPriceColor);
  price->lineSpacing = 1.05f;

  item->selectedOutlineImage = outlineImage;
  item->lockOverlay = lock;
  item->costText = price;
  item->shipTransform = shipObject->GetComponent<RectTransform>();
  item->shipImage = picture;
  item->shipShadowImage = shadow;
  // Taken from the text rather than from the ship's data, so the flag and the list can't disagree:
  // an empty description means no bonuses.
  item->hasBonuses = !bonuses.empty();
  item->bonusList = list;
  item->bonusesText = bonuses;
  Ref<ShipSelectionItem> ref(item);
  button->onClick.AddListener([ref] {
    if (ShipSelectionItem* i = ref.Get()) i->Button_Select();
  });
  return item;
}

// A round button with a glyph; `turned` points the back arrow the other way.
Button* ArrowButton(Scene& scene, const SpriteCatalogue& sprites, GameObject* parent,
                    const char* name, float x, bool turned) {
  // Made without a caption or a click action; the caller adds the listener, since previous and
  // next call different methods.
  Button* button = kit::MakeButton(scene, name, parent, {x, kButtonsY}, {112, 112},
                                   Art(sprites, "button_round"), "", nullptr);
  GameObject* glyph = kit::Element(scene, "Icon", &button->gameObject(), {0, 0}, {60, 60});
  Flat(kit::Picture(glyph, Art(sprites, "icon_back")));
  if (turned) glyph->transform.localRotation = 180;
  return button;
}

// Builds the single purchase popup that the tiles share. Picture, bonus text and button captions
// are left empty here, and the popup component gets references to them, because the ship on offer
// changes from one opening to the next.
ShipSelectPopup* BuildBuyPopup(Scene& scene, const SpriteCatalogue& sprites,
                               BoughtPopup* announcement) {
  Screen* screen = kit::MakeScreen(scene, "ShipSelectCanvas", layout::kPopupSortOrder);
  GameObject* root = &screen->gameObject();
  auto* motion = root->AddComponent<SlidePopupUI>();
  auto* popup = root->AddComponent<ShipSelectPopup>();
  Ref<ShipSelectPopup> ref(popup);
  // Shared by the overlay and the close button, so both ways out go through DeselectShip.
  auto close = [ref] {
    if (ShipSelectPopup* p = ref.Get()) p->DeselectShip();
  };

  // A tap beside the panel closes it; a drag anywhere moves it.
  GameObject* overlay = kit::Stretched(scene, "ShipPopupOverlay", root);
  // Fully transparent at first, yet it must stay a touch target, as it is what catches the taps
  // beside the panel. The slide motion gets it as its background overlay.
  Image* shade = kit::Picture(overlay, nullptr, Color{0, 0, 0, 0});
  overlay->AddComponent<Button>()->onClick.AddListener(close);

  // Follows the overlay so that it lies on top, and its picture keeps taking touches: a tap on the
  // panel must not fall through to the overlay and close the popup.
  GameObject* panel = kit::Element(scene, "ShipPopupPanel", root, {0, 0}, {980, 600});
  kit::Picture(panel, Art(sprites, "panel_dialog"))->preserveAspect = false;
  Flat(kit::Picture(kit::Element(scene, "DragHandle", panel, {0, 272}, {140, 10}), nullptr,
                    kHandle));
  OutlinedLabel(kit::Element(scene, "Title", panel, {0, 226}, {760, 80}), "UNLOCK THIS SHIP", 54,
                kTitleColor);
  Button* closeButton = kit::MakeButton(scene, "ShipPopupClose", panel, {438, 244}, {96, 96},
                                        Art(sprites, "button_round"), "", close);
  Flat(kit::Picture(kit::Element(scene, "Icon", &closeButton->gameObject(), {0, 0}, {52, 52}),
                    Art(sprites, "icon_close")));

  GameObject* frame = kit::Element(scene, "Showcase", panel, {-222, 22}, {400, 300});
  Flat(kit::Picture(frame, Art(sprites, "panel_small")))->preserveAspect = false;
  Image* picture = nullptr;
  Image* shadow = nullptr;
  ShipPicture(scene, frame, {0, 6}, {250, 250}, picture, shadow);

  OutlinedLabel(kit::Element(scene, "BonusesTitle", panel, {222, 128}, {420, 60}), "BONUSES", 40,
                kGold);
  Text* bonuses = OutlinedLabel(kit::Element(scene, "Bonuses", panel, {222, 12}, {420, 170}), "",
                                38, Color::White());
  bonuses->lineSpacing = 1.15f;
  bonuses->shrinkToFit = true;

  Button* coins = kit::MakeButton(scene, "BuyWithCoins", panel, {-222, -206}, {360, 112},
                                  Art(sprites, "button_gold"), "", [ref] {
                                    if (ShipSelectPopup* p = ref.Get()) p->Button_Buy_Coins();
                                  });
  OutlinedLabel(kit::Element(scene, "Or", panel, {0, -206}, {80, 60}), "or", 34, Color::White(),
                FontFace::Regular);
  Button* gems = kit::MakeButton(scene, "BuyWithGems", panel, {222, -206}, {360, 112},
                                 Art(sprites, "button_primary"), "", [ref] {
                                   if (ShipSelectPopup* p = ref.Get()) p->Button_Buy_Gems();
                                 });

  // Slides up from below the screen, growing as it comes; let go below 60 % of the way and it
  // drops away again.
  motion->canvas = screen;
  motion->content = panel->GetComponent<RectTransform>();
  motion->backgroundBlackOverlay = shade;
  motion->direction = EDirection::Vertical;
  motion->advancedTransform = true;
  // Closed and open positions are given twice, as a distance along the slide and as a point, and
  // the pairs must agree. At -900 even the full-size panel, 600 high, has its top at -600, below
  // the screen's edge at -540.
  motion->closedPosition = -900;
  motion->openPosition = 0;
  motion->advanced_closedPosition = {0, -900};
  motion->advanced_openPosition = {0, 0};
  motion->advanced_closedScale = {0.55f, 0.55f};
  motion->advanced_openScale = {1, 1};
  motion->openSpeed = 3200;
  motion->closeSpeed = 3200;
  // 60 % of the 900 travel is 540, so the dividing point lies at y -360.
  motion->minOpenPosition = 0.6f;

  popup->buyButton_Coins = coins;
  popup->buyButton_Gems = gems;
  // The captions were created empty, so the popup needs these labels to put a price on each
  // button.
  popup->buyButtonText_Coins = coins->gameObject().GetComponentInChildren<Text>(true);
  popup->buyButtonText_Gems = gems->gameObject().GetComponentInChildren<Text>(true);
  popup->shipImage = picture;
  popup->shipShadowImage = shadow;
  popup->bonusesText = bonuses;
  popup->popup = motion;
  popup->boughtPopup = announcement;
  popup->canvas = screen;
  return popup;
}

}  // namespace

// Returns only the tab's own screen. The popup's screen is a separate one and is reached through
// the tiles, which hold the popup.
Screen* BuildShipsTab(Scene& scene, const GameContent& content, BoughtPopup* announcement) {
  const SpriteCatalogue& sprites = *content.sprites;
  // Called for its effect, as the result is not used; it comes before the popup and the tiles
  // whose price texts rely on it.
  text_sprite_sheets::Wallet(sprites);  // the prices' coin and gem
  ShipSelectPopup* popup = BuildBuyPopup(scene, sprites, announcement);

  Screen* screen = kit::MakeScreen(scene, "ChooseShipTabCanvas", layout::kTabSortOrder);
  GameObject* root = &screen->gameObject();
  GameObject* area = ContentArea(scene, root);
  auto* picker = root->AddComponent<ShipSelection>();
  Ref<ShipSelection> ref(picker);

  GameObject* viewport =
      kit::Element(scene, "ShipCarousel", area, {0, kCarouselY}, {0, kCarouselHeight});
  auto* viewRect = viewport->GetComponent<RectTransform>();
  // Anchored to both sides with a width of 0 relative to the parent, the viewport follows the
  // window's full width, while its height stays 500.
  viewRect->anchorMin = {0, 0.5f};
  viewRect->anchorMax = {1, 0.5f};
  kit::Picture(viewport, nullptr, kClear);  // catches drags between the tiles
  GameObject* row = kit::Element(scene, "Ships", viewport, {0, 0}, {0, 0});
  auto* scroller = viewport->AddComponent<PagedScroller>();
  scroller->content = row->GetComponent<RectTransform>();
  scroller->pageSpacing = kPageSpacing;

  GameObject* markers = kit::Element(scene, "PageMarkers", area, {0, kMarkersY}, {600, 30});
  const float count = static_cast<float>(content.ships.size());
  // Tiles and markers are stored in list order, but paging and marker positions go by ship.id. The
  // two agree only while the ids count up from 0 in the order of the list.
  for (const Ship& ship : content.ships) {
    ShipSelectionItem* tile = BuildTile(scene, sprites, row, ship);
    tile->shipSelectPopup = popup;
    picker->shipSelection.push_back(tile);
    // A tap on a tile also brings it to the middle.
    int page = ship.id;
    // A second listener next to the one that selects the ship. It reads scrollSnap at the time of
    // the tap, because the scroller is assigned to the picker only after this loop.
    tile->GetComponent<Button>()->onClick.AddListener([ref, page] {
      if (ShipSelection* p = ref.Get(); p && p->scrollSnap) p->scrollSnap->GoToPage(page);
    });
    // Centres the markers 44 apart: four ships get -66, -22, 22 and 66.
    float x = (static_cast<float>(ship.id) - (count - 1) / 2) * 44;
    GameObject* marker =
        kit::Element(scene, "Marker" + std::to_string(ship.id), markers, {x, 0}, {26, 26});
    picker->pageMarkers.push_back(Flat(kit::Picture(marker, Art(sprites, "level_pip_off"))));
  }

  Button* equip = kit::MakeButton(scene, "EquipButton", area, {0, kButtonsY}, {420, 120},
                                  Art(sprites, "button_primary"), "Equip", [ref] {
                                    if (ShipSelection* p = ref.Get()) p->Button_Equip();
                                  });
  // The arrows reach in to 294 from the centre and the equip button out to 210, so 84 stays free
  // between them.
  Button* previous = ArrowButton(scene, sprites, area, "PreviousShip", -350, false);
  previous->onClick.AddListener([ref] {
    if (ShipSelection* p = ref.Get()) p->Button_Previous();
  });
  Button* next = ArrowButton(scene, sprites, area, "NextShip", 350, true);
  next->onClick.AddListener([ref] {
    if (ShipSelection* p = ref.Get()) p->Button_Next();
  });

  picker->equipButton = equip;
  picker->scrollSnap = scroller;
  picker->previousButton = previous;
  picker->nextButton = next;
  // One button serves several purposes, so the picker gets its image and three sprites to swap. It
  // starts with the same sprite as equipSprite.
  picker->equipButtonFace = equip->GetComponent<Image>();
  picker->equipSprite = Art(sprites, "button_primary");
  picker->buySprite = Art(sprites, "button_buy");
  picker->idleSprite = Art(sprites, "button_disabled");
  picker->markerOn = Art(sprites, "level_pip_on");
  picker->markerOff = Art(sprites, "level_pip_off");
  picker->sidePageScale = kSidePageScale;
  return screen;
}

}  // namespace sv
