#pragma once
#include <string>
#include <vector>

namespace sv {
class Engine;
}

namespace sv::testing {

// Looks over every shown screen of `engine` as laid out in its current window and returns one
// line per fault, each naming the screen, the element and what is wrong:
// - a label whose text (as laid out, wrapped and shrunk) reaches past its own rectangle, where
//   the label cuts it, or past the safe area of the panel it sits on (the frame lines and the
//   corner brackets of the panel art);
// - two buttons or toggles of one screen that overlap (neither inside the other);
// - a title covered by something a screen above it draws, with no veil between them.
// Labels measure their glyphs with the registered fonts; give the fonts a texture store so
// glyphs have pictures, or heights are judged by the font's ascent and descent alone.
std::vector<std::string> LayoutFaults(const Engine& engine);

}  // namespace sv::testing
