#pragma once
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/animation_clip.h"

namespace sv {

// Plays small tween clips by trigger name ("Start", "End", "Appear", "Activate"): each trigger
// starts the clip of that name from its beginning. Tracks drive the object or named children;
// clip events call the methods registered by name. Runs on game time, or on real time with
// `useUnscaledTime` (for motion while the game stands still).
class Animator : public Component {
 public:
  bool useUnscaledTime = false;
  // Played when the animator starts (for example a fly-in); empty: wait for a trigger.
  std::string defaultClip;

  // Adds a clip under its name, replacing one of the same name.
  void AddClip(AnimationClip clip);
  const AnimationClip* FindClip(const std::string& name) const;

  // Starts the clip named `trigger` from its start; its first pose shows at once, its events
  // fire as the clip's time passes them. A trigger without a clip logs a warning once.
  void SetTrigger(const std::string& trigger);
  void Play(const std::string& clip) { SetTrigger(clip); }
  void Stop();

  // The method a clip event calls by name, e.g. RegisterEvent("OnFlyInAnimationEnd", ...).
  void RegisterEvent(const std::string& name, std::function<void()> call);

  bool IsPlaying() const { return playing_; }
  // The clip playing or last played; empty before any.
  const std::string& CurrentClip() const { return current_ ? current_->name : kNone; }
  float ClipTime() const { return time_; }

  // Moves the playing clip on by `dt` seconds (Update does this with the frame's time).
  void Advance(float dt);

  void Start() override;
  void Update() override;

 private:
  static inline const std::string kNone;
  struct Binding {
    const AnimTrack* track;
    Ref<GameObject> target;
  };
  void Begin(const AnimationClip* clip);
  void Apply(float time);
  // Fires the events in (from, to]; false if an event switched or stopped the clip.
  bool FireEvents(float from, float to, bool includeFrom);
  void Warn(const std::string& key, const std::string& text);

  std::unordered_map<std::string, AnimationClip> clips_;
  std::unordered_map<std::string, std::function<void()>> events_;
  const AnimationClip* current_ = nullptr;
  std::vector<Binding> bindings_;
  float time_ = 0;
  bool playing_ = false;
  bool firstStep_ = false;  // events at the clip's very start are still due
  uint64_t playCount_ = 0;  // changes whenever a clip starts or stops
  std::set<std::string> warned_;
};

}  // namespace sv
