#pragma once

namespace sv {

class DrawList;
class Engine;

// Draws the shown screens of an engine into the frame's draw list, above the world: screens
// by sort order, inside a screen in tree order.
struct UiRenderer {
  static void AppendScreens(const Engine& engine, DrawList& list);
};

}  // namespace sv
