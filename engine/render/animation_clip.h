#pragma once
#include <array>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json_reader.h"

namespace sv {

// How a segment moves from the previous key to this one.
enum class Ease : uint8_t {
  Linear,
  Step,  // holds the previous key's value until this key's time
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
};
// 0..1 eased by `ease`.
float ApplyEase(Ease ease, float t);

// What a track drives on its target object.
enum class AnimProperty : uint8_t {
  Position,  // local position x, y
  Scale,     // local scale x, y
  Rotation,  // local rotation, degrees
  Alpha,     // the colour's alpha of the object's colour target (sprite, picture, label)
  Color,     // r, g, b, a of the colour target
  Active,    // the object's active flag: on while the value is at least 0.5 (never eased)
};
int ValueCount(AnimProperty property);

struct AnimKey {
  float time = 0;
  std::array<float, 4> value{};
  Ease ease = Ease::Linear;  // of the segment that arrives at this key
};

// Keyframes of one property on the animator's object (`path` empty) or a child ("a/b").
struct AnimTrack {
  std::string path;
  AnimProperty property = AnimProperty::Position;
  std::vector<AnimKey> keys;  // in time order

  AnimTrack& Key(float time, std::initializer_list<float> value, Ease ease = Ease::Linear);
  // The value at `time`: the first key before it, the last after it.
  std::array<float, 4> Evaluate(float time) const;
};

// A named call at a time of the clip (a method the object registered with the animator).
struct AnimEvent {
  float time = 0;
  std::string function;
};

// A small tween clip, played by its name (the animator's trigger).
struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; 0 means up to the last key or event
  bool loop = false;
  std::string next;  // the clip that follows when this one ends (not looping); empty: hold
  std::deque<AnimTrack> tracks;  // a deque, so a track returned by Track() stays put
  std::vector<AnimEvent> events;

  AnimationClip() = default;
  explicit AnimationClip(std::string clipName, float clipLength = 0)
      : name(std::move(clipName)), length(clipLength) {}

  AnimTrack& Track(std::string path, AnimProperty property);
  AnimationClip& Event(float time, std::string function);
  float Length() const;

  // A clip from data:
  //   {"name": "Appear", "length": 0.5, "loop": false, "next": "",
  //    "tracks": [{"path": "", "property": "scale",
  //                "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.3, "v": [1.1, 1.1], "ease":
  //                "outBack"}]}],
  //    "events": [{"t": 0.5, "call": "OnAppeared"}]}
  // Properties: position, scale, rotation, alpha, color, active. A value may be a number for
  // one-value properties. A fault is a ContentError naming the file, the JSON pointer of the bad
  // field and what was expected.
  static AnimationClip FromJson(const JsonReader& json);
  // One clip file's text; `fileName` names it in messages.
  static AnimationClip Parse(std::string_view text, const std::string& fileName);
};

}  // namespace sv
