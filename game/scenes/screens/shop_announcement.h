#pragma once

namespace sv {

class BoughtPopup;
class Scene;
struct GameContent;

// The shop's purchase announcement, on a screen of its own above the tabs and their popups: the
// title and the bought picture pop in, hold for a moment and fade away. It never takes a touch.
BoughtPopup* BuildBoughtAnnouncement(Scene& scene, const GameContent& content);

}  // namespace sv
