#pragma once

// Where the shop scene's screens put things, in reference pixels of the 1920x1080 screen, and
// how they stack. The frame (title, Back, wallet) owns the top band and the tab bar below it;
// each tab draws its content in the area beneath, and its popups above every tab.
namespace sv::shop_layout {

inline constexpr float kHeaderHeight = 170;  // title, Back and wallet
inline constexpr float kTabBarHeight = 100;  // the three tab buttons, right under the header
// A tab's content spans the full width from this far below the top edge down to
// kContentBottom above the bottom edge.
inline constexpr float kContentTop = 300;
inline constexpr float kContentBottom = 40;

inline constexpr int kFrameSortOrder = 10;
inline constexpr int kTabSortOrder = 11;
inline constexpr int kPopupSortOrder = 20;
inline constexpr int kTutorialSortOrder = 25;  // above the popups, under the announcement
inline constexpr int kAnnouncementSortOrder = 30;

}  // namespace sv::shop_layout
