#include "game/scenes/screens/shop_screen.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/shop_wallet.h"
#include "game/shop/shop_exit.h"

namespace sv {

ShopWallet BuildShopScreen(Scene& scene, const GameContent& content) {
  using namespace screen_kit;
  const SpriteCatalogue& sprites = *content.sprites;
  Screen* screen = MakeScreen(scene, "ShopCanvas", 10);
  GameObject* canvas = &screen->gameObject();
  auto* exit = canvas->AddComponent<ShopExit>();

  GameObject* title = Element(scene, "Title", canvas, {0, -90}, {900, 110}, {0.5f, 1});
  Text* titleText = Label(title, "SHOP", 84);
  titleText->outlineWidth = 3;
  titleText->outlineColor = Color{0.02f, 0.05f, 0.18f, 0.9f};

  ShopWallet wallet = BuildShopWallet(scene, content, canvas);

  GameObject* back = Element(scene, "Back", canvas, {110, -90}, {120, 120}, {0, 1});
  Picture(back, sprites.Find("button_round", "shop back button"));
  Ref<ShopExit> exitRef(exit);
  back->AddComponent<Button>()->onClick.AddListener([exitRef] {
    if (ShopExit* e = exitRef.Get()) e->Button_Back();
  });
  GameObject* icon = Element(scene, "Icon", back, {0, 0}, {64, 64});
  Picture(icon, sprites.Find("icon_back", "shop back button"))->raycastTarget = false;
  return wallet;
}

}  // namespace sv
