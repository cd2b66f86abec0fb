// Animation clips read from JSON (AnimationClip::FromJson), as scene data writes them.
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/animation_clip.h"
#include "fuzz/fuzz_check.h"

namespace {

// Whether the value holds a number beyond the range of a float: the clip reader narrows every
// number to float unchecked, so 1e39 becomes an infinite length or time (being fixed with the
// JSON readers; see fuzz/findings/animation_clip/).
bool HoldsNumberBeyondFloat(const nlohmann::json& value) {
  if (value.is_number_float()) return std::abs(value.get<double>()) > FLT_MAX;
  if (value.is_number_integer()) return std::abs(value.get<double>()) > FLT_MAX;
  if (value.is_structured())
    for (const auto& element : value)
      if (HoldsNumberBeyondFloat(element)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  // Malformed JSON is the parser's affair, not the clip reader's.
  nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  if (fuzz::SkipKnownReaderFaults() && HoldsNumberBeyondFloat(json)) return 0;
  std::string error = "untouched";
  std::optional<AnimationClip> clip = AnimationClip::FromJson(json, error);
  if (!clip) {
    fuzz::Expect(!error.empty() && error.front() == '/', "a refusal that names no field");
    return 0;
  }
  fuzz::Expect(error.empty(), "an accepted clip with an error");
  fuzz::Expect(!clip->name.empty(), "a clip without a trigger name");
  const float length = clip->Length();
  fuzz::Expect(length >= 0 && std::isfinite(length), "a clip length that is not a finite number");
  for (const AnimTrack& track : clip->tracks) {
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
  for (size_t i = 1; i < clip->events.size(); ++i)
    fuzz::Expect(clip->events[i - 1].time <= clip->events[i].time, "events out of time order");
  return 0;
}
