/*
 * Builds tween clips in code and works out what their tracks show at a given time. Key keeps a
 * track's keys in time order, and the other methods lean on that: Evaluate walks the keys to find
 * the segment around a time, shapes the progress with ApplyEase and blends all four value slots,
 * while Length looks at just the last key of each track.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace sv {

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float kBack = 1.70158f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::Step:
      return t >= 1 ? 1.0f : 0.0f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InBack:
      // Dips below 0 before it rises, so the blended value first moves away from its goal: t = 0.5
      // gives 0.25 * (1.35079 - 1.70158), about -0.088. OutBack mirrors this and overshoots 1.
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
  }
  return t;
}

int ValueCount(AnimProperty property) {
  switch (property) {
    case AnimProperty::Position:
    case AnimProperty::Scale:
      return 2;
    case AnimProperty::Color:
      return 4;
    default:
      return 1;
  }
}

AnimTrack& AnimTrack::Key(float time, std::initializer_list<float> value, Ease ease) {
  AnimKey k;
  k.time = time;
  size_t i = 0;
  for (float v : value) {
    if (i < k.value.size()) k.value[i++] = v;
  }
  k.ease = property == AnimProperty::Active ? Ease::Step : ease;
  // A key with the same time as an earlier one goes after it, so two keys at one time make a jump
  // in the order they were added.
  auto at = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const AnimKey& key) { return t < key.time; });
  keys.insert(at, k);
  return *this;
}

std::array<float, 4> AnimTrack::Evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimKey& b = keys[i];
    if (time < b.time) {
      const AnimKey& a = keys[i - 1];
      float span = b.time - a.time;
      // The ease comes from the key being approached. With keys at 1 and 3, time 2.5 gives 0.75,
      // which InQuad turns into 0.5625.
      float u = ApplyEase(b.ease, span > 0 ? (time - a.time) / span : 1.0f);
      std::array<float, 4> out;
      for (size_t c = 0; c < out.size(); ++c) out[c] = a.value[c] + (b.value[c] - a.value[c]) * u;
      return out;
    }
  }
  return keys.back().value;
}

AnimTrack& AnimationClip::Track(std::string path, AnimProperty property) {
  tracks.push_back({std::move(path), property, {}});
  return tracks.back();
}

AnimationClip& AnimationClip::Event(float time, std::string function) {
  events.push_back({time, std::move(function)});
  // Stable, so events at the same time stay in the order they were added.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  return *this;
}

float AnimationClip::Length() const {
  if (length > 0) return length;
  float end = 0;
  for (auto& t : tracks) {
    if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
  }
  for (auto& e : events) end = std::max(end, e.time);
  return end;
}

}  // namespace sv
