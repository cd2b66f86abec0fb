/*
 * Builds the shop's fixed frame: title, wallet, Back button and a bar of three tab buttons.
 * ShopMenu sits on the canvas and is where the taps end up: Back and the tab buttons call its
 * methods through a Ref that is tested first. BuildTabBar also stores each button's image in the
 * menu, so the menu holds the faces along with the colour for the open tab.
 */
#include "game/scenes/screens/shop_screen.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/shop_layout.h"
#include "game/scenes/screens/shop_wallet.h"
#include "game/shop/shop_exit.h"
#include "game/storefront/shop_menu.h"

namespace sv {

namespace {

// Tabs not open sit back in a dimmer blue; the open one shows its art at full brightness.
constexpr Color kTabDefaultColor{0.34f, 0.37f, 0.52f, 1};
constexpr Color kTabSelectedColor = Color::White();
constexpr float kTabWidth = 380;
constexpr float kTabGap = 24;

// Ties a button's look to the ShopMenu method it calls and to the ShopMenu field that receives its
// image.
struct TabSpec {
  const char* name;
  const char* caption;
  const char* icon;
  void (ShopMenu::*open)();
  Ref<Image> ShopMenu::*face;
};

void BuildTabBar(Scene& scene, const SpriteCatalogue& sprites, GameObject* canvas, ShopMenu* menu) {
  using namespace screen_kit;
  const TabSpec tabs[] = {
      {"ShipsTabButton", "SHIPS", "icon_ship_1", &ShopMenu::Button_ShipCustomisationTab,
       &ShopMenu::ChooseShipTabButtonSprite},
      {"PowerupsTabButton", "POWERUPS", "card_firerate", &ShopMenu::Button_PowerupsTab,
       &ShopMenu::PowerupTabButtonSprite},
      {"GemsTabButton", "GEMS", "gem_icon", &ShopMenu::Button_ShopTab,
       &ShopMenu::ShopTabButtonSprite},
  };
  // Measured down from the top edge, where the buttons are anchored: 170 of header plus half of
  // the 100 bar gives -220.
  const float y = -(shop_layout::kHeaderHeight + shop_layout::kTabBarHeight / 2);
  Ref<ShopMenu> menuRef(menu);
  for (int i = 0; i < 3; ++i) {
    const TabSpec& tab = tabs[i];
    // Gives -404, 0 and 404, which centres the three tabs with 24 between them.
    float x = (i - 1) * (kTabWidth + kTabGap);
    GameObject* object = Element(scene, tab.name, canvas, {x, y},
                                 {kTabWidth, shop_layout::kTabBarHeight - 10}, {0.5f, 1});
    Image* face = Picture(object, sprites.Find("tab_selected", "shop tab"), kTabDefaultColor);
    face->preserveAspect = false;
    face->type = Image::Type::Sliced;
    face->border = {28, 8, 28, 28};
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = face;
    button->pressedScale = 0.96f;
    // Copied because `tab` refers to an array local to this function, which is gone by the time a
    // tap comes.
    auto open = tab.open;
    button->onClick.AddListener([menuRef, open] {
      if (ShopMenu* m = menuRef.Get()) (m->*open)();
    });
    menu->*tab.face = face;

    // The icon covers -160 to -96 from the button's centre and the caption box -81 to 169, so the
    // two don't overlap inside the 380 width.
    GameObject* icon = Element(scene, "Icon", object, {-kTabWidth / 2 + 62, 0}, {64, 64});
    Picture(icon, sprites.Find(tab.icon, "shop tab"))->raycastTarget = false;
    GameObject* caption = Element(scene, "Caption", object, {44, 0}, {kTabWidth - 130, 70});
    Label(caption, tab.caption, 36)->raycastTarget = false;
  }
}

}  // namespace

ShopMenu* BuildShopScreen(Scene& scene, const GameContent& content, ShopWallet* wallet) {
  using namespace screen_kit;
  const SpriteCatalogue& sprites = *content.sprites;
  Screen* screen = MakeScreen(scene, "ShopCanvas", shop_layout::kFrameSortOrder);
  GameObject* canvas = &screen->gameObject();
  auto* exit = canvas->AddComponent<ShopExit>();
  auto* menu = canvas->AddComponent<ShopMenu>();
  menu->exit = exit;
  menu->SelectedButtonColor = kTabSelectedColor;

  GameObject* title = Element(scene, "Title", canvas, {0, -90}, {900, 110}, {0.5f, 1});
  Text* titleText = Label(title, "SHOP", 84);
  titleText->outlineWidth = 3;
  titleText->outlineColor = Color{0.02f, 0.05f, 0.18f, 0.9f};

  ShopWallet built = BuildShopWallet(scene, content, canvas);
  // The wallet is built either way; a null argument only means that the caller gets no copy of its
  // references.
  if (wallet) *wallet = built;

  // Anchored to the top left corner, so it stays there in wider windows, while the title keeps to
  // the top centre.
  GameObject* back = Element(scene, "Back", canvas, {110, -90}, {120, 120}, {0, 1});
  Picture(back, sprites.Find("button_round", "shop back button"));
  Ref<ShopMenu> menuRef(menu);
  back->AddComponent<Button>()->onClick.AddListener([menuRef] {
    if (ShopMenu* m = menuRef.Get()) m->Button_Back();
  });
  GameObject* icon = Element(scene, "Icon", back, {0, 0}, {64, 64});
  Picture(icon, sprites.Find("icon_back", "shop back button"))->raycastTarget = false;

  BuildTabBar(scene, sprites, canvas, menu);
  return menu;
}

}  // namespace sv
