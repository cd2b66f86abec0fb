#include "platform/desktop/share_toast.h"

#include <algorithm>

#include "engine/frame/engine.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"

namespace sv {

namespace {
constexpr int kToastOrder = 900;  // over the game's screens, under a playing ad clip
constexpr const char* kToastName = "ShareConfirmation";
}  // namespace

void ShareToast::Update() {
  age_ += engine().time.unscaledDeltaTime;
  if (auto* group = GetComponent<CanvasGroup>()) {
    float fade = fadeSeconds > 0 ? (age_ - holdSeconds) / fadeSeconds : 1;
    group->alpha = std::clamp(1 - fade, 0.0f, 1.0f);
  }
  if (age_ >= holdSeconds + fadeSeconds) scene().Destroy(&gameObject());
}

void ShareToast::Show(Engine& engine, const SpriteCatalogue& sprites, const std::string& message) {
  Scene& scene = engine.scene();
  if (GameObject* old = scene.Find(kToastName)) scene.Destroy(old);
  GameObject* root = scene.Create(kToastName);
  root->AddComponent<Screen>()->sortOrder = kToastOrder;
  root->AddComponent<ShareToast>();
  auto* group = root->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;  // the game stays playable beneath it

  // A slim strip along the top edge: clear of the buttons along the bottom of the game-over
  // screen and above its title.
  GameObject* panel = ui::Element(scene, "Panel", root, {0, -52}, {1300, 96}, {0.5f, 1});
  auto* image = panel->AddComponent<Image>(sprites.Find("panel_small", "share confirmation"));
  image->raycastTarget = false;

  GameObject* icon = ui::Element(scene, "Icon", panel, {84, 0}, {60, 60}, {0, 0.5f});
  icon->AddComponent<Image>(sprites.Find("icon_check", "share confirmation"))->raycastTarget =
      false;

  GameObject* textObject = scene.Create("Message", panel);
  auto* textRect = textObject->AddComponent<RectTransform>();
  textRect->Stretch();
  textRect->anchorMin = {0, 0};
  textRect->sizeDelta = {-210, -16};
  textRect->anchoredPosition = {70, 0};  // clear of the corner brackets
  auto* label = textObject->AddComponent<Text>(message);
  label->fontSize = 28;
  label->alignH = TextAlignH::Left;
  label->wrap = true;
}

}  // namespace sv
