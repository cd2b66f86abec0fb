#pragma once
#include <functional>
#include <string>

#include "engine/core/vec2.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_element.h"

namespace sv {

class Button;
class GameObject;
class Image;
class Scene;
class Screen;
struct Sprite;
class SpriteCatalogue;
class Text;

// Small helpers that build interface elements the way the game's screens lay them out, in
// reference pixels of the 1920x1080 screen.
namespace screen_kit {

// A screen drawn above the world, shown or hidden through its object.
Screen* MakeScreen(Scene& scene, const std::string& name, int sortOrder);
// Placing elements: the engine's own helpers.
using ui::Element;
using ui::Stretched;
// A picture on an element; a missing sprite draws a plain colour.
Image* Picture(GameObject* element, const Sprite* sprite, Color color = Color::White());
// A label on an element: centred, bold titles or regular body text.
Text* Label(GameObject* element, const std::string& text, float fontSize,
            FontFace face = FontFace::Bold, TextAlignH align = TextAlignH::Center);
// A button with a picture and a caption that calls `onClick` when tapped.
Button* MakeButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 position,
                   Vec2 size, const Sprite* sprite, const std::string& caption,
                   std::function<void()> onClick);

}  // namespace screen_kit
}  // namespace sv
