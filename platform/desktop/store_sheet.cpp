/*
 * Lays out the desktop store's purchase sheet and slides it up into view. StoreSheetView returns
 * the function that builds it for one product; BuildSheet creates the dimmed layer, the panel and
 * its contents in one pass and leaves the panel and its two heights in a StoreSheet component.
 * StoreSheet::Update then moves only the panel, and everything on it follows as its child. The
 * product's texts are written once, at building. Buttons only call Buy or Cancel on the store: the
 * sheet neither decides a purchase nor closes itself.
 */
#include "platform/desktop/store_sheet.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"

namespace sv {

namespace {

constexpr int kSheetOrder = 900;  // over the game's screens, under a playing ad clip
constexpr Vec2 kPanelSize{1000, 700};
// With a height of 700 the panel spans -20 to 680 at rest, so its lowest 20 px are out of sight;
// keep content above them.
constexpr float kPanelRestY = 330;  // its centre above the bottom edge; its foot hides below it
constexpr float kRowWidth = 880;

// The store's own colours: a light system sheet, nothing of the game's dark blue and gold.
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kSheet{0.98f, 0.98f, 0.99f, 1};
constexpr Color kInk{0.07f, 0.08f, 0.10f, 1};
constexpr Color kGrey{0.45f, 0.47f, 0.52f, 1};
constexpr Color kRule{0.86f, 0.87f, 0.90f, 1};
constexpr Color kBlue{0.04f, 0.47f, 0.96f, 1};
constexpr Color kCancelFace{0.92f, 0.93f, 0.95f, 1};
constexpr SliceBorder kPanelBorder{36, 36, 36, 36};
constexpr SliceBorder kButtonBorder{26, 26, 26, 26};

// Slicing needs both art and a border. Without a sprite the border is ignored and a plain
// rectangle of `color` remains.
Image* Fill(GameObject* element, const Sprite* sprite, Color color, SliceBorder border = {}) {
  auto* image = element->AddComponent<Image>(sprite);
  image->color = color;
  if (sprite && border.Any()) {
    image->type = Image::Type::Sliced;
    image->border = border;
  }
  return image;
}

// One line that shrinks to fit `size` instead of wrapping, so a long product title cannot run into
// the price beside it.
Text* Words(Scene& scene, GameObject* parent, const char* name, Vec2 at, Vec2 size,
            const std::string& text, float fontSize, FontFace face, Color color, TextAlignH align) {
  GameObject* element = ui::Element(scene, name, parent, at, size);
  auto* label = element->AddComponent<Text>(text);
  label->fontSize = fontSize;
  label->face = face;
  label->color = color;
  label->alignH = align;
  label->wrap = false;
  label->shrinkToFit = true;
  label->richText = false;  // store texts are shown as they stand
  return label;
}

void Rule(Scene& scene, GameObject* panel, float y) {
  Fill(ui::Element(scene, "Rule", panel, {0, y}, {kRowWidth, 2}), nullptr, kRule)->raycastTarget =
      false;
}

// The caption scales with the button: a height of 110 gives a font size of 46.2, a height of 90
// gives 37.8.
Button* SheetButton(Scene& scene, GameObject* panel, const char* name, float y, float height,
                    const Sprite* face, Color faceColor, const char* caption, Color captionColor,
                    std::function<void()> onClick) {
  GameObject* object = ui::Element(scene, name, panel, {0, y}, {kRowWidth, height});
  Image* image = Fill(object, face, faceColor, kButtonBorder);
  auto* button = object->AddComponent<Button>();
  button->targetGraphic = image;
  button->pressedScale = 0.97f;
  button->onClick.AddListener(std::move(onClick));
  Words(scene, object, "Caption", {0, 0}, {kRowWidth, height}, caption, height * 0.42f,
        FontFace::Bold, captionColor, TextAlignH::Center);
  return button;
}

// An unset and an empty USER both read "local player". The name is only shown on the sheet.
std::string AccountName() {
  const char* user = std::getenv("USER");
  return std::string("Account: ") + (user && *user ? user : "local player");
}

Ref<GameObject> BuildSheet(Engine& engine, DesktopStore& store, const Product& product,
                           const SpriteCatalogue* sprites) {
  Scene& scene = engine.scene();
  // Null art is allowed all the way down: Fill then draws plain rectangles.
  const Sprite* panelArt = sprites ? sprites->TryFind("store_sheet_panel") : nullptr;
  const Sprite* buttonArt = sprites ? sprites->TryFind("store_sheet_button") : nullptr;
  GameObject* root = scene.Create("StoreSheet");
  scene.DontDestroyOnLoad(root);
  root->AddComponent<Screen>()->sortOrder = kSheetOrder;
  auto* sheet = root->AddComponent<StoreSheet>();
  // The handlers copy this pointer, so the store must outlive the sheet.
  DesktopStore* door = &store;

  // The dimmed game takes every touch; a tap on it dismisses the sheet, as on a phone.
  GameObject* dim = ui::Stretched(scene, "Dim", root);
  Image* dimImage = Fill(dim, nullptr, kDim);
  auto* dismiss = dim->AddComponent<Button>();
  dismiss->targetGraphic = dimImage;
  dismiss->onClick.AddListener([door] { door->Cancel(); });

  GameObject* panel = ui::Element(scene, "Panel", root, {0, kPanelRestY}, kPanelSize, {0.5f, 0});
  Fill(panel, panelArt, kSheet, kPanelBorder);
  sheet->panel = panel;
  sheet->restY = kPanelRestY;
  // Half the panel's height below the screen's edge, -350: its top just touches the edge and none
  // of it shows.
  sheet->startY = -kPanelSize.y / 2;

  Fill(ui::Element(scene, "Grabber", panel, {0, 325}, {90, 10}), buttonArt, kRule)->raycastTarget =
      false;
  // Two columns of 440 centred at -220 and 220 fill the 880 px row exactly.
  float half = kRowWidth / 2;
  Words(scene, panel, "Store", {-half / 2, 275}, {half, 50}, "Desktop Store", 32, FontFace::Bold,
        kGrey, TextAlignH::Left);
  Words(scene, panel, "Account", {half / 2, 275}, {half, 50}, AccountName(), 28, FontFace::Regular,
        kGrey, TextAlignH::Right);
  Rule(scene, panel, 240);
  // Spans -440 to 160, and the price below spans 160 to 440: widening either makes them overlap.
  Words(scene, panel, "Title", {-140, 172}, {600, 70}, product.localizedTitle, 56, FontFace::Bold,
        kInk, TextAlignH::Left);
  // The escapes are the UTF-8 bytes of a middle dot. A hex escape swallows any hex digits that
  // follow, so the space after it matters.
  Words(scene, panel, "Kind", {-140, 112}, {600, 44}, "Starvane  \xC2\xB7  In-app purchase", 30,
        FontFace::Regular, kGrey, TextAlignH::Left);
  Words(scene, panel, "Price", {300, 150}, {280, 70}, product.localizedPriceString, 52,
        FontFace::Bold, kInk, TextAlignH::Right);
  Rule(scene, panel, 65);
  // One item is sold at a time, so the total repeats the price text; nothing is added up.
  Words(scene, panel, "TotalLabel", {-half / 2, 20}, {half, 50}, "Total", 36, FontFace::Regular,
        kInk, TextAlignH::Left);
  Words(scene, panel, "Total", {half / 2, 20}, {half, 50}, product.localizedPriceString, 36,
        FontFace::Bold, kInk, TextAlignH::Right);

  // Buy covers -140 to -30 and Cancel -250 to -160, leaving 20 px between them.
  SheetButton(scene, panel, "BuyButton", -85, 110, buttonArt, kBlue, "Buy", Color::White(),
              [door] { door->Buy(); });
  SheetButton(scene, panel, "CancelButton", -205, 90, buttonArt, kCancelFace, "Cancel", kBlue,
              [door] { door->Cancel(); });
  // Ends at -310, just above the strip from -330 down that the screen's edge hides.
  Words(scene, panel, "FinePrint", {0, -290}, {kRowWidth, 40},
        "Desktop store: no real money is charged.", 26, FontFace::Regular, kGrey,
        TextAlignH::Center);
  return root;
}

}  // namespace

// Runs on after the rise as well and keeps writing the resting height, so a y set elsewhere does
// not last.
void StoreSheet::Update() {
  age_ += engine().time.unscaledDeltaTime;
  GameObject* object = panel.Get();
  auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  // The clamp stops a long frame from carrying the panel past its rest; a rise time of zero or
  // less puts it there at once.
  float t = riseSeconds > 0 ? std::clamp(age_ / riseSeconds, 0.0f, 1.0f) : 1;
  // Fast at first, then settling: halfway through the time, 0.875 of the way is done, which puts
  // the panel at 245 on its way from -350 to 330.
  float eased = 1 - (1 - t) * (1 - t) * (1 - t);
  Vec2 at = rect->AnchoredPosition();
  at.y = startY + (restY - startY) * eased;
  rect->SetAnchoredPosition(at);
}

// Only the pointer is kept, and it may be null; a catalogue that is given must outlive the
// returned function.
DesktopStore::SheetView StoreSheetView(const SpriteCatalogue* sprites) {
  return [sprites](Engine& engine, DesktopStore& store, const Product& product) {
    return BuildSheet(engine, store, product, sprites);
  };
}

}  // namespace sv
