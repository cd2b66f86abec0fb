/*
 * Builds the announcement of a purchase as a hidden object under its own screen, together with the
 * one clip that shows it. The clip switches the object on, pops in the title, icon and glow, fades
 * everything out and switches it off again. The popup component on the root receives the title,
 * icon and animator, which start without text or picture.
 */
#include "game/scenes/screens/shop_announcement.h"

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/shop_layout.h"
#include "game/storefront/bought_popup.h"

namespace sv {

namespace kit = screen_kit;

namespace {

constexpr const char* kWho = "shop announcement";
// Names the animated object and also starts the clip's track paths, so the child names "Title",
// "Icon" and "Glow" must match those used in the clip.
constexpr const char* kShow = "Announcement";

// The clip: in by 0.45 s, held until 1.95 s, faded out by 2.35 s.
constexpr float kFadeOutFrom = 1.95f;
constexpr float kLength = 2.35f;

constexpr Color kVeil{0.02f, 0.03f, 0.09f, 0.6f};
constexpr Color kGlow{1.0f, 0.82f, 0.35f, 0.75f};
constexpr Color kTitle{1.0f, 0.9f, 0.45f, 1};
constexpr Color kTitleOutline{0.25f, 0.1f, 0.02f, 1};

// Keeps an image from catching touches and hands it back, so the call can wrap its creation.
Image* Flat(Image* image) {
  image->raycastTarget = false;
  return image;
}

AnimationClip AppearClip() {
  AnimationClip clip("Appear", kLength);
  // On for the clip's length only: hidden, nothing of it is drawn or touched.
  clip.Track(kShow, AnimProperty::Active).Key(0, {1}).Key(kLength, {0}, Ease::Step);
  // Full by 0.12 s and held there by two equal keys, so the fade takes only the last 0.4 s.
  clip.Track(kShow, AnimProperty::Alpha)
      .Key(0, {0})
      .Key(0.12f, {1}, Ease::OutQuad)
      .Key(kFadeOutFrom, {1})
      .Key(kLength, {0}, Ease::InQuad);
  std::string title = std::string(kShow) + "/Title";
  clip.Track(title, AnimProperty::Scale)
      .Key(0, {0.3f, 0.3f})
      .Key(0.3f, {1.08f, 1.08f}, Ease::OutBack)
      .Key(0.42f, {1, 1}, Ease::InOutQuad);
  std::string icon = std::string(kShow) + "/Icon";
  // The repeated zero key holds the icon back for 0.08 s, so it follows the title; it then
  // overshoots to 1.15 before settling at 1.
  clip.Track(icon, AnimProperty::Scale)
      .Key(0, {0, 0})
      .Key(0.08f, {0, 0})
      .Key(0.4f, {1.15f, 1.15f}, Ease::OutBack)
      .Key(0.55f, {1, 1}, Ease::InOutQuad);
  std::string glow = std::string(kShow) + "/Glow";
  clip.Track(glow, AnimProperty::Scale).Key(0, {0.3f, 0.3f}).Key(0.5f, {1, 1}, Ease::OutCubic);
  clip.Track(glow, AnimProperty::Rotation).Key(0, {0}).Key(kLength, {50});
  return clip;
}

}  // namespace

BoughtPopup* BuildBoughtAnnouncement(Scene& scene, const GameContent& content) {
  const SpriteCatalogue& sprites = *content.sprites;
  Screen* screen = kit::MakeScreen(scene, "BoughtPopupCanvas", shop_layout::kAnnouncementSortOrder);
  GameObject* root = &screen->gameObject();

  GameObject* show = kit::Stretched(scene, kShow, root);
  auto* group = show->AddComponent<CanvasGroup>();
  // The announcement is only for looking at: touches pass through to whatever lies beneath.
  group->blocksRaycasts = false;
  group->interactable = false;
  Flat(kit::Picture(kit::Stretched(scene, "Veil", show), nullptr, kVeil));
  Flat(kit::Picture(kit::Element(scene, "Glow", show, {0, -40}, {720, 720}),
                    sprites.Find("glow", kWho), kGlow));
  Image* icon =
      Flat(kit::Picture(kit::Element(scene, "Icon", show, {0, -50}, {380, 380}), nullptr));
  // Set by hand because Picture leaves it off when given no sprite, and the icon's sprite is not
  // known yet.
  icon->preserveAspect = true;
  Text* title = kit::Label(kit::Element(scene, "Title", show, {0, 250}, {1100, 260}), "", 100);
  title->color = kTitle;
  title->outlineWidth = 6;
  title->outlineColor = kTitleOutline;
  title->lineSpacing = 0.95f;
  show->SetActive(false);

  // Sits on the root, which stays active, rather than on the object the clip switches on and off;
  // the track paths start from here.
  auto* animator = root->AddComponent<Animator>();
  // Real time: an announcement made while the game stands still still comes and goes.
  animator->useUnscaledTime = true;
  animator->AddClip(AppearClip());

  auto* popup = root->AddComponent<BoughtPopup>();
  popup->titleText = title;
  popup->icon = icon;
  popup->anim = animator;
  return popup;
}

}  // namespace sv
