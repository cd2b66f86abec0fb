/*
 * Builds screens, pictures, labels and buttons by adding components to scene objects and setting
 * their defaults. The button helper is made from the others: a picture for its face and a
 * stretched label for its caption. Each returns the component it added, so callers can adjust it
 * afterwards.
 */
#include "game/scenes/screens/screen_kit.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"

namespace sv::screen_kit {

namespace {
constexpr Color kCaptionShadow{0, 0, 0, 0.45f};
}  // namespace

Screen* MakeScreen(Scene& scene, const std::string& name, int sortOrder) {
  GameObject* object = scene.Create(name);
  auto* screen = object->AddComponent<Screen>();
  screen->sortOrder = sortOrder;
  return screen;
}

Image* Picture(GameObject* element, const Sprite* sprite, Color color) {
  auto* image = element->AddComponent<Image>(sprite);
  image->color = color;
  // With no sprite there are no proportions to keep, so a plain colour fills the whole element.
  image->preserveAspect = sprite != nullptr;
  return image;
}

Text* Label(GameObject* element, const std::string& text, float fontSize, FontFace face,
            TextAlignH align) {
  auto* label = element->AddComponent<Text>(text);
  label->fontSize = fontSize;
  label->face = face;
  label->alignH = align;
  label->alignV = TextAlignV::Middle;
  label->wrap = false;
  label->shadowOffset = {0, -3};
  label->shadowColor = kCaptionShadow;
  return label;
}

Button* MakeButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 position,
                   Vec2 size, const Sprite* sprite, const std::string& caption,
                   std::function<void()> onClick) {
  GameObject* object = Element(scene, name, parent, position, size);
  Image* face = Picture(object, sprite);
  // Undoes the default set by Picture, so the face fills the given size even when the art's
  // proportions differ.
  face->preserveAspect = false;
  auto* button = object->AddComponent<Button>();
  button->targetGraphic = face;
  button->pressedScale = 0.95f;
  // An empty function is not registered, since calling one would throw.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  GameObject* text = Stretched(scene, "Caption", object);
  // The caption scales with the button's height: 100 high gives a font size of 38.
  Label(text, caption, size.y * 0.38f);
  return button;
}

}  // namespace sv::screen_kit
