#pragma once
#include <vector>

#include "engine/core/component.h"
#include "platform/desktop/desktop_rewarded_video.h"

namespace sv {

class Button;
class Image;
class SpriteCatalogue;
class Text;

// The clip a desktop rewarded video plays: a full-screen Starvane card with a drifting star
// field, the title, a ship on patrol, the seconds left until the reward, and a close button.
// It moves on real time, over a short jingle played through the game's sound effects (their
// volume and mute apply). Once the clip has played out the close button turns into "COLLECT".
class PromoClip : public Component {
 public:
  static constexpr const char* kJingle = "Video_Jingle";

  DesktopRewardedVideo* video = nullptr;
  Ref<Text> countdown;
  Ref<GameObject> ship;
  Ref<GameObject> logo;
  Ref<GameObject> closeButton;    // shown while the clip plays
  Ref<GameObject> collectButton;  // shown once it has played out
  Ref<Text> status;
  Ref<Image> progress;  // fills as the clip plays
  std::vector<Ref<GameObject>> stars;
  std::vector<float> starSpeeds;  // reference px per second

  void Start() override;
  void Update() override;
  // The jingle ends with the clip, however it is closed.
  void OnDestroy() override;

 private:
  float time_ = 0;
};

// The clip view of the desktop network: builds a PromoClip screen from the game's art.
DesktopRewardedVideo::ClipView PromoClipView(const SpriteCatalogue& sprites);

}  // namespace sv
