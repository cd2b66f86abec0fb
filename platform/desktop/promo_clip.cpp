/*
 * Builds the full-screen clip of a desktop rewarded video and animates it. PromoClipView gives the
 * video a function that builds the whole object tree, leaves references to its moving parts in a
 * PromoClip component and returns the root. From then on PromoClip::Update asks the video each
 * frame how far it has played and writes that into the bar, the labels and the two buttons. The
 * component keeps only a clock for the motion, so the video stays the one source of the play
 * state. Both buttons just call Close on the video; nothing here removes the screen or grants a
 * reward.
 */
#include "platform/desktop/promo_clip.h"

#include <cmath>
#include <string>

#include "engine/frame/engine.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"
#include "game/services/audio_manager.h"

namespace sv {

namespace {

constexpr int kClipOrder = 1000;  // over every screen of the game
constexpr int kStarCount = 48;
constexpr float kCanvasWidth = 1920;
constexpr Color kSpace{0.02f, 0.03f, 0.10f, 1};
constexpr Color kPale{0.72f, 0.82f, 1.0f, 1};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};

// With no sprite the image is a plain rectangle of `color` that must fill its whole area, so the
// aspect ratio is kept only for real art. Touches are off by default; a caller that needs them
// turns them on afterwards.
Image* Picture(GameObject* object, const Sprite* sprite, Color color = Color::White()) {
  auto* image = object->AddComponent<Image>(sprite);
  image->color = color;
  image->preserveAspect = sprite != nullptr;
  image->raycastTarget = false;
  return image;
}

Text* Label(GameObject* object, const std::string& text, float size, FontFace face, Color color,
            TextAlignH align = TextAlignH::Center) {
  auto* label = object->AddComponent<Text>(text);
  label->fontSize = size;
  label->face = face;
  label->color = color;
  label->alignH = align;
  label->wrap = false;
  label->shadowOffset = {0, -3};
  return label;
}

// The face is switched back on for touches, while the icon stays off so that a press on it still
// reaches the button. `position` is measured from `anchor`.
Button* RoundButton(Scene& scene, GameObject* parent, const char* name, Vec2 anchor, Vec2 position,
                    const SpriteCatalogue& sprites, const char* icon) {
  GameObject* object = ui::Element(scene, name, parent, position, {110, 110}, anchor);
  Image* face = Picture(object, sprites.Find("button_round", "ad clip"));
  face->raycastTarget = true;
  auto* button = object->AddComponent<Button>();
  button->targetGraphic = face;
  button->pressedScale = 0.93f;
  GameObject* glyph = ui::Element(scene, "Icon", object, {0, 0}, {56, 56}, {0.5f, 0.5f});
  Picture(glyph, sprites.Find(icon, "ad clip"));
  return button;
}

Ref<GameObject> BuildClip(Engine& engine, DesktopRewardedVideo& video,
                          const SpriteCatalogue& sprites) {
  Scene& scene = engine.scene();
  GameObject* root = scene.Create("RewardedVideoClip");
  scene.DontDestroyOnLoad(root);
  root->AddComponent<Screen>()->sortOrder = kClipOrder;
  auto* clip = root->AddComponent<PromoClip>();
  // A plain pointer that Update reads every frame: the video must outlive this screen.
  clip->video = &video;

  // The backdrop takes every touch, so nothing of the game beneath can be pressed.
  GameObject* back = scene.Create("Backdrop", root);
  back->AddComponent<RectTransform>()->Stretch();
  Picture(back, nullptr, kSpace)->raycastTarget = true;
  GameObject* nebula = ui::Element(scene, "Nebula", back, {0, 0}, {1400, 900}, {0.7f, 0.6f});
  Picture(nebula, sprites.Find("nebula_1", "ad clip"), {1, 1, 1, 0.55f});

  // Each star draws its size, then x, y and brightness; the braces fix x before y.
  Random& looks = engine.cosmetic;
  for (int i = 0; i < kStarCount; ++i) {
    float size = looks.Range(3.0f, 9.0f);
    GameObject* star = ui::Element(scene, "Star", back,
                                   {looks.Range(0.0f, kCanvasWidth), looks.Range(0.0f, 1080.0f)},
                                   {size, size}, {0, 0});
    Picture(star, sprites.Find("star", "ad clip"), {1, 1, 1, looks.Range(0.35f, 1.0f)});
    clip->stars.push_back(star);
    // Larger stars drift faster, which reads as depth: 3 px gives 84 px per second, 9 px gives
    // 252. Pushed in the same pass as the star, so both vectors share an index, as Update needs.
    clip->starSpeeds.push_back(size * 28);
  }

  GameObject* logo = ui::Element(scene, "Logo", root, {0, 230}, {1000, 220}, {0.5f, 0.5f});
  Picture(logo, sprites.Find("logo", "ad clip"));
  clip->logo = logo;
  // Only a starting place: Update moves the ship to its path around x = -420.
  GameObject* ship = ui::Element(scene, "Ship", root, {-640, -60}, {300, 200}, {0.5f, 0.5f});
  Picture(ship, sprites.Find("ship_5", "ad clip"));
  clip->ship = ship;
  // A child of the ship, so it follows without code of its own. The ship reaches 150 px left of
  // its centre and the flame spans -250 to -130, tucking 20 px under the tail.
  GameObject* flame = ui::Element(scene, "Flame", ship, {-190, 0}, {120, 60}, {0.5f, 0.5f});
  Picture(flame, sprites.Find("engine_flame", "ad clip"));

  GameObject* tagline = ui::Element(scene, "Tagline", root, {260, -40}, {1100, 70}, {0.5f, 0.5f});
  Label(tagline, "Upgrade your ship. Fly further.", 56, FontFace::Bold, Color::White());
  GameObject* sub = ui::Element(scene, "Sub", root, {260, -115}, {1100, 50}, {0.5f, 0.5f});
  Label(sub, "Thirty ranks, eight ships, ten powerups", 36, FontFace::Regular, kPale);

  GameObject* badge = ui::Element(scene, "Countdown", root, {340, -60}, {600, 60}, {0, 1});
  auto* countdown = Label(badge, "", 34, FontFace::Bold, kPale, TextAlignH::Left);
  clip->countdown = countdown;
  GameObject* statusObject = ui::Element(scene, "Status", root, {0, 250}, {900, 70}, {0.5f, 0});
  clip->status = Label(statusObject, "", 48, FontFace::Bold, kGold);

  // How far the clip has played, along the bottom edge.
  GameObject* track = ui::Element(scene, "Progress", root, {0, 40}, {1500, 24}, {0.5f, 0});
  // The frame must stretch to the full 1500 by 24, whatever the shape of its art.
  Picture(track, sprites.Find("progress_frame", "ad clip"))->preserveAspect = false;
  GameObject* fillObject = scene.Create("Fill", track);
  fillObject->AddComponent<RectTransform>()->Stretch(3);
  Image* fill = Picture(fillObject, sprites.Find("progress_fill_cyan", "ad clip"));
  fill->preserveAspect = false;
  fill->type = Image::Type::Filled;
  fill->SetFillAmount(0);
  clip->progress = fill;

  DesktopRewardedVideo* door = &video;
  Button* close =
      RoundButton(scene, root, "CloseButton", {1, 1}, {-85, -85}, sprites, "icon_close");
  close->onClick.AddListener([door] { door->Close(); });
  clip->closeButton = &close->gameObject();

  GameObject* collect = ui::Element(scene, "CollectButton", root, {0, 130}, {460, 130}, {0.5f, 0});
  Image* face = Picture(collect, sprites.Find("button_primary", "ad clip"));
  face->preserveAspect = false;
  face->raycastTarget = true;
  auto* collectButton = collect->AddComponent<Button>();
  collectButton->targetGraphic = face;
  collectButton->pressedScale = 0.95f;
  // The same call as the corner button: the video is not told which of the two was pressed.
  collectButton->onClick.AddListener([door] { door->Close(); });
  GameObject* caption = scene.Create("Caption", collect);
  caption->AddComponent<RectTransform>()->Stretch();
  Label(caption, "COLLECT", 50, FontFace::Bold, Color::White());
  // Hidden until Update sees the clip finished.
  collect->SetActive(false);
  clip->collectButton = collect;
  return root;
}

}  // namespace

// Without an audio manager the clip simply plays silent.
void PromoClip::Start() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(kJingle);
}

void PromoClip::OnDestroy() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopSFX(kJingle);
}

// The scenery moves first and needs no video; everything after the `video` check mirrors the
// video's state. Each reference is tested before use, so a part that is gone is skipped and the
// rest carries on.
void PromoClip::Update() {
  float dt = engine().time.unscaledDeltaTime;
  time_ += dt;
  for (size_t i = 0; i < stars.size(); ++i) {
    GameObject* star = stars[i].Get();
    auto* rt = star ? star->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    Vec2 p = rt->AnchoredPosition();
    p.x -= starSpeeds[i] * dt;
    // Adding the span instead of setting a position keeps the overshoot, so spacing holds: -23
    // becomes 1937. The 20 px margin hides the jump at both ends.
    if (p.x < -20) p.x += kCanvasWidth + 40;
    rt->SetAnchoredPosition(p);
  }
  // Two unrelated rates keep the path from repeating as a plain line: x sways between -450 and
  // -390 in about 7 seconds, y between -82 and -38 in about 3.
  if (auto* rt = ship ? ship->GetComponent<RectTransform>() : nullptr) {
    rt->SetAnchoredPosition(
        {-420 + 30 * std::sin(time_ * 0.9f), -60 + 22 * std::sin(time_ * 2.1f)});
  }
  if (GameObject* title = logo.Get()) {
    float s = 1 + 0.025f * std::sin(time_ * 2.4f);
    title->transform.localScale = {s, s};
  }
  if (!video) return;
  bool done = video->ClipFinished();
  if (Image* bar = progress.Get()) {
    float length = video->ClipTiming().clipSeconds;
    // A finished clip or one without a length shows a full bar, which also avoids dividing by
    // zero. 12 of 30 seconds gives 0.4.
    bar->SetFillAmount(done || length <= 0 ? 1 : video->PlayedSeconds() / length);
  }
  if (Text* label = countdown.Get()) {
    // Rounded up, so 4.2 seconds reads 5 and the count does not show 0 while time remains.
    int left = static_cast<int>(std::ceil(video->RemainingSeconds()));
    std::string ad = video->Testing() ? "TEST AD" : "AD";
    label->text = done ? ad + "  |  Reward earned" : ad + "  |  Reward in " + std::to_string(left);
  }
  if (Text* label = status.Get()) label->text = done ? "Reward earned!" : "";
  // Set from the same `done` each frame, so one button shows exactly when the other hides.
  if (GameObject* close = closeButton.Get()) close->SetActive(!done);
  if (GameObject* collect = collectButton.Get()) collect->SetActive(done);
}

// The function keeps only the catalogue's address, so the catalogue must outlive it.
DesktopRewardedVideo::ClipView PromoClipView(const SpriteCatalogue& sprites) {
  const SpriteCatalogue* catalogue = &sprites;
  return [catalogue](Engine& engine, DesktopRewardedVideo& video) {
    return BuildClip(engine, video, *catalogue);
  };
}

}  // namespace sv
