#pragma once

namespace sv {

class DailyRewardSystem;
class Scene;
struct GameContent;

// The daily reward calendar over the main menu: a tile for every day of the cycle, the wallet,
// the claim buttons (once, or twice after a video) and the button that closes it after a claim.
// Whether it opens is for its DailyRewardSystem to decide when the scene starts.
DailyRewardSystem* BuildDailyRewardScreen(Scene& scene, const GameContent& content);

}  // namespace sv
