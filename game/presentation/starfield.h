#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/vec2.h"

namespace sv {

struct Sprite;
class SpriteRenderer;

// One depth of stars: all its stars share a picture and a speed; farther layers are slower,
// smaller and dimmer. Each star twinkles gently at its own pace.
struct StarLayer {
  const Sprite* sprite = nullptr;
  int count = 0;
  float speed = 0;  // world units per second of game time, toward small x
  float minScale = 1, maxScale = 1;
  float minAlpha = 1, maxAlpha = 1;
  float twinkleDepth = 0;                          // 0 steady .. 1 fades out fully at the dip
  float minTwinkleSpeed = 0, maxTwinkleSpeed = 0;  // radians per second of real time
  std::vector<Color> tints;                        // a star takes one at random; white if none
  int sortingOrder = 0;
};

// Parallax layers of stars drifting toward small x over the whole visible area. The stars are
// made once, spread over the view, and recycled: a star that leaves past the left edge comes
// back just beyond the right edge with a new height and a new look, so the field keeps its
// density and never spawns or destroys anything while it runs. When the window changes shape
// the stars spread over the new view at once, and a larger view gets more of them (kept, not
// destroyed, when it shrinks again). Motion is on game time (it stands still with the game),
// the twinkle on real time. Looks come from a source of their own, seeded from the cosmetic one.
class Starfield : public Component {
 public:
  std::vector<StarLayer> layers;

  void Start() override;
  void Update() override;

  // The stars in the view now.
  size_t StarCount() const;

 private:
  struct Star {
    Ref<SpriteRenderer> renderer;
    size_t layer = 0;
    float alpha = 1;  // before the twinkle
    float twinklePhase = 0;
    float twinkleSpeed = 0;
    float halfWidth = 0;  // half the drawn width, for the edges
    bool shown = true;    // false: set aside while the view is smaller
    // The twinkle's angle (phase + real time x speed) as its sine and cosine, turned on a
    // little every frame instead of asking the sine of an ever larger angle.
    double sine = 0, cosine = 1;
    // The turn of the last frame, kept for frames of the same length.
    double turnTime = 0, turnSine = 0, turnCosine = 1;
  };
  int CountFor(const StarLayer& layer, Vec2 half) const;
  // Puts a star of `layer` somewhere in the view, taking one set aside before making one.
  void ShowStar(size_t layer, Vec2 half, Vec2 centre);
  void FitToView(Vec2 half, Vec2 centre);
  void Dress(Star& star);
  float HalfWidthOf(const Star& star) const;
  void SetTwinkle(Star& star, double now) const;
  static void TurnTwinkle(Star& star, double elapsed);
  // After frames nobody saw: every star moves on by the game time that passed (one that left
  // comes back somewhere across the view) and takes its twinkle for now.
  void CatchUp(Vec2 half, Vec2 centre);

  std::vector<Star> stars;
  Vec2 viewHalf;           // the half extents of the view the stars are spread over
  double twinkleTime = 0;  // the real time the stars' twinkle angles stand at
  float unseenTime = 0;    // game time of the frames not drawn since the stars last moved
  bool unseen = false;     // frames went by undrawn
  Random random_;          // the stars' own looks
};

}  // namespace sv
