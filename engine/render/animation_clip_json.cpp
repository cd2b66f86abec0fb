/*
 * Reads a clip from JSON and checks it field by field on the way. Parse turns text into a document
 * and passes its root to FromJson, which reads the clip's own fields, then each track through
 * ReadTrack and ReadKey, then the events. Keys are stored in file order and must already be
 * sorted, whereas events may come in any order.
 */
#include <array>
#include <span>

#include "engine/data/json_document.h"
#include "engine/render/animation_clip.h"

namespace sv {
namespace {

constexpr std::array<EnumName<AnimProperty>, 6> kProperties{{
    {"position", AnimProperty::Position},
    {"scale", AnimProperty::Scale},
    {"rotation", AnimProperty::Rotation},
    {"alpha", AnimProperty::Alpha},
    {"color", AnimProperty::Color},
    {"active", AnimProperty::Active},
}};

constexpr std::array<EnumName<Ease>, 10> kEases{{
    {"linear", Ease::Linear},
    {"step", Ease::Step},
    {"inQuad", Ease::InQuad},
    {"outQuad", Ease::OutQuad},
    {"inOutQuad", Ease::InOutQuad},
    {"inCubic", Ease::InCubic},
    {"outCubic", Ease::OutCubic},
    {"inOutCubic", Ease::InOutCubic},
    {"inBack", Ease::InBack},
    {"outBack", Ease::OutBack},
}};

// Times and values of a tween: a clip of more than an hour or values past a million are typos.
constexpr float kMaxSeconds = 3600;
// Shared by key times, event times and the clip length, so one range holds for the whole time
// line.
constexpr NumberLimits kTime = NumberLimits::Between(0, kMaxSeconds);
constexpr NumberLimits kValue = NumberLimits::Between(-1e6f, 1e6f);

void ReadKey(const JsonReader& entry, AnimTrack& track) {
  entry.ExpectOnlyFields({"t", "v", "ease"});
  AnimKey key;
  const JsonReader time = entry.Field("t");
  key.time = time.AsFloat(kTime);
  const int count = ValueCount(track.property);
  const JsonReader value = entry.Field("v");
  // A one-value property takes both 5 and [5]. With two or four values a bare number goes to the
  // array branch, where the expected count is part of the message.
  if (count == 1 && !value.IsArray()) {
    key.value[0] = value.AsFloat(kValue);
  } else {
    const std::string expected =
        count == 1 ? "a number" : "an array of " + std::to_string(count) + " numbers";
    // Checked before the array is read, so that a missing value is reported with the number count
    // this property needs.
    if (!value.IsPresent()) value.FailExpected(expected);
    std::vector<JsonReader> parts = value.AsArray();
    if (static_cast<int>(parts.size()) != count) value.FailExpected(expected);
    for (int i = 0; i < count; ++i) key.value[static_cast<size_t>(i)] = parts[i].AsFloat(kValue);
  }
  if (entry.Field("ease").IsPresent()) key.ease = entry.RequireEnum("ease", std::span(kEases));
  // Overrides whatever ease the file gives, as AnimTrack::Key does. A linear blend from 0 to 1
  // would pass the 0.5 threshold halfway and switch the object on too early.
  if (track.property == AnimProperty::Active) key.ease = Ease::Step;
  // Keys are appended here without sorting, and Evaluate and Length need them in time order. Equal
  // times pass: two keys at 0.3 make a jump.
  if (!track.keys.empty() && key.time < track.keys.back().time) {
    time.FailExpected("a time not before the previous key's");
  }
  track.keys.push_back(key);
}

AnimTrack ReadTrack(const JsonReader& entry) {
  entry.ExpectOnlyFields({"path", "property", "keys"});
  AnimTrack track;
  if (entry.Field("path").IsPresent()) track.path = entry.RequireString("path", true);
  // Must be read before the keys, because ReadKey takes the number of values and the forced step
  // ease from it.
  track.property = entry.RequireEnum("property", std::span(kProperties));
  for (const JsonReader& key : entry.RequireArray("keys", 1)) ReadKey(key, track);
  return track;
}

}  // namespace

AnimationClip AnimationClip::FromJson(const JsonReader& json) {
  json.ExpectOnlyFields({"name", "length", "loop", "next", "tracks", "events"});
  AnimationClip clip;
  clip.name = json.RequireString("name");
  clip.length = json.OptionalFloat("length", 0, kTime);
  clip.loop = json.OptionalBool("loop", false);
  if (json.Field("next").IsPresent()) clip.next = json.RequireString("next", true);
  if (json.Field("tracks").IsPresent()) {
    for (const JsonReader& track : json.RequireArray("tracks")) {
      clip.tracks.push_back(ReadTrack(track));
    }
  }
  if (json.Field("events").IsPresent()) {
    for (const JsonReader& event : json.RequireArray("events")) {
      event.ExpectOnlyFields({"t", "call"});
      const float time = event.RequireFloat("t", kTime);
      // Event sorts as it inserts, so the clip's events end up in time order however the file
      // lists them.
      clip.Event(time, event.RequireString("call"));
    }
  }
  return clip;
}

AnimationClip AnimationClip::Parse(std::string_view text, const std::string& fileName) {
  const JsonDocument document = JsonDocument::Parse(fileName, text);
  // The document outlives the call that reads it, and the clip holds its own strings and keys, so
  // it can be returned after the document is gone.
  return FromJson(document.Root());
}

}  // namespace sv
