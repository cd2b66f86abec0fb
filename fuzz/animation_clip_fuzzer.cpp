// Animation clips read from JSON (AnimationClip::Parse), as scene data writes them.
#include <cmath>

#include "engine/render/animation_clip.h"
#include "fuzz/content_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzRefusal("clip.json", [&] {
    const AnimationClip clip = AnimationClip::Parse(text, "clip.json");
    fuzz::Expect(!clip.name.empty(), "a clip without a trigger name");
    const float length = clip.Length();
    fuzz::Expect(length >= 0 && std::isfinite(length), "a clip length that is not a finite number");
    for (const AnimTrack& track : clip.tracks) {
      fuzz::Expect(!track.keys.empty(), "a track without keys");
      for (size_t i = 1; i < track.keys.size(); ++i)
        fuzz::Expect(track.keys[i - 1].time <= track.keys[i].time, "keys out of time order");
      for (const AnimKey& key : track.keys)
        fuzz::Expect(std::isfinite(key.time), "a key time that is not a finite number");
      // The animator samples every track over the clip into transforms and colours: keys of
      // everyday values must give finite samples at every time.
      bool everyday = true;
      for (const AnimKey& key : track.keys)
        for (float v : key.value) everyday = everyday && std::abs(v) < 1e6f;
      if (!everyday) continue;
      for (float t : {-1.0f, 0.0f, length * 0.25f, length * 0.5f, length, length + 1})
        for (float v : track.Evaluate(t))
          fuzz::Expect(std::isfinite(v), "a sample that is no number");
    }
    for (size_t i = 1; i < clip.events.size(); ++i)
      fuzz::Expect(clip.events[i - 1].time <= clip.events[i].time, "events out of time order");
  });
  return 0;
}
