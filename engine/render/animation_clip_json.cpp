#include <nlohmann/json.hpp>

#include "engine/render/animation_clip.h"

namespace sv {
namespace {

using nlohmann::json;

struct Named {
  const char* name;
  int value;
};

constexpr Named kProperties[] = {
    {"position", static_cast<int>(AnimProperty::Position)},
    {"scale", static_cast<int>(AnimProperty::Scale)},
    {"rotation", static_cast<int>(AnimProperty::Rotation)},
    {"alpha", static_cast<int>(AnimProperty::Alpha)},
    {"color", static_cast<int>(AnimProperty::Color)},
    {"active", static_cast<int>(AnimProperty::Active)},
};

constexpr Named kEases[] = {
    {"linear", static_cast<int>(Ease::Linear)},
    {"step", static_cast<int>(Ease::Step)},
    {"inQuad", static_cast<int>(Ease::InQuad)},
    {"outQuad", static_cast<int>(Ease::OutQuad)},
    {"inOutQuad", static_cast<int>(Ease::InOutQuad)},
    {"inCubic", static_cast<int>(Ease::InCubic)},
    {"outCubic", static_cast<int>(Ease::OutCubic)},
    {"inOutCubic", static_cast<int>(Ease::InOutCubic)},
    {"inBack", static_cast<int>(Ease::InBack)},
    {"outBack", static_cast<int>(Ease::OutBack)},
};

template <size_t N>
std::string Choices(const Named (&table)[N]) {
  std::string out;
  for (size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::string(table[i].name);
  return out;
}

// Parsing stops at the first fault; `Fail` records where and what was expected.
struct Reader {
  std::string& error;
  bool Fail(const std::string& pointer, const std::string& expected) {
    error = (pointer.empty() ? "/" : pointer) + ": expected " + expected;
    return false;
  }

  bool Number(const json& j, const std::string& at, float& out) {
    if (!j.is_number()) return Fail(at, "a number");
    out = j.get<float>();
    return true;
  }

  template <size_t N>
  bool Enum(const json& j, const std::string& at, const Named (&table)[N], int& out) {
    if (j.is_string()) {
      for (const Named& n : table) {
        if (j.get<std::string>() == n.name) {
          out = n.value;
          return true;
        }
      }
    }
    return Fail(at, "one of " + Choices(table));
  }

  bool Key(const json& j, const std::string& at, AnimTrack& track) {
    if (!j.is_object()) return Fail(at, "an object with \"t\" and \"v\"");
    AnimKey key;
    if (!j.contains("t")) return Fail(at + "/t", "a number (the key's time)");
    if (!Number(j["t"], at + "/t", key.time)) return false;
    int count = ValueCount(track.property);
    if (!j.contains("v")) return Fail(at + "/v", "the key's value");
    const json& v = j["v"];
    if (v.is_number() && count == 1) {
      key.value[0] = v.get<float>();
    } else if (v.is_array() && static_cast<int>(v.size()) == count) {
      for (int i = 0; i < count; ++i) {
        if (!Number(v[static_cast<size_t>(i)], at + "/v/" + std::to_string(i),
                    key.value[static_cast<size_t>(i)]))
          return false;
      }
    } else {
      return Fail(at + "/v",
                  count == 1 ? "a number" : "an array of " + std::to_string(count) + " numbers");
    }
    if (j.contains("ease")) {
      int e = 0;
      if (!Enum(j["ease"], at + "/ease", kEases, e)) return false;
      key.ease = static_cast<Ease>(e);
    }
    if (track.property == AnimProperty::Active) key.ease = Ease::Step;
    if (!track.keys.empty() && key.time < track.keys.back().time)
      return Fail(at + "/t", "a time not before the previous key's");
    track.keys.push_back(key);
    return true;
  }

  bool Track(const json& j, const std::string& at, AnimationClip& clip) {
    if (!j.is_object()) return Fail(at, "an object with \"property\" and \"keys\"");
    AnimTrack track;
    if (j.contains("path")) {
      if (!j["path"].is_string()) return Fail(at + "/path", "a string (a child path)");
      track.path = j["path"].get<std::string>();
    }
    if (!j.contains("property")) return Fail(at + "/property", "one of " + Choices(kProperties));
    int p = 0;
    if (!Enum(j["property"], at + "/property", kProperties, p)) return false;
    track.property = static_cast<AnimProperty>(p);
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
      return Fail(at + "/keys", "a non-empty array of keys");
    const json& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
      if (!Key(keys[i], at + "/keys/" + std::to_string(i), track)) return false;
    }
    clip.tracks.push_back(std::move(track));
    return true;
  }

  bool Clip(const json& j, AnimationClip& clip) {
    if (!j.is_object()) return Fail("", "an object (an animation clip)");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      return Fail("/name", "a non-empty string (the clip's trigger name)");
    clip.name = j["name"].get<std::string>();
    if (j.contains("length")) {
      if (!Number(j["length"], "/length", clip.length)) return false;
      if (clip.length < 0) return Fail("/length", "a length of 0 or more seconds");
    }
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) return Fail("/loop", "true or false");
      clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("next")) {
      if (!j["next"].is_string()) return Fail("/next", "a string (the following clip's name)");
      clip.next = j["next"].get<std::string>();
    }
    if (j.contains("tracks")) {
      if (!j["tracks"].is_array()) return Fail("/tracks", "an array of tracks");
      const json& tracks = j["tracks"];
      for (size_t i = 0; i < tracks.size(); ++i) {
        if (!Track(tracks[i], "/tracks/" + std::to_string(i), clip)) return false;
      }
    }
    if (j.contains("events")) {
      if (!j["events"].is_array()) return Fail("/events", "an array of events");
      const json& events = j["events"];
      for (size_t i = 0; i < events.size(); ++i) {
        std::string at = "/events/" + std::to_string(i);
        const json& e = events[i];
        if (!e.is_object()) return Fail(at, "an object with \"t\" and \"call\"");
        float t = 0;
        if (!e.contains("t")) return Fail(at + "/t", "a number (the event's time)");
        if (!Number(e["t"], at + "/t", t)) return false;
        if (!e.contains("call") || !e["call"].is_string() || e["call"].get<std::string>().empty())
          return Fail(at + "/call", "a non-empty string (the method to call)");
        clip.Event(t, e["call"].get<std::string>());
      }
    }
    return true;
  }
};

}  // namespace

std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json,
                                                     std::string& error) {
  AnimationClip clip;
  Reader reader{error};
  if (!reader.Clip(json, clip)) return std::nullopt;
  error.clear();
  return clip;
}

}  // namespace sv
