/*
 * Plays one clip at a time on a game object. SetTrigger looks the clip up and Begin binds its
 * tracks to their targets; after that Update feeds frame time to Advance, which moves the time,
 * writes the pose through Apply and calls handlers through FireEvents. Handlers may start or stop
 * clips in the middle of a step, so playCount_ changes on each start and stop, and a step that
 * sees it change leaves the new state alone.
 */
#include "engine/render/animator.h"

#include <cmath>

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/color_target.h"

namespace sv {
namespace {
// A looping clip that a long frame would wrap many times fires its events at most this often.
constexpr int kMaxWrapsPerStep = 4;
}  // namespace

void Animator::AddClip(AnimationClip clip) {
  std::string name = clip.name;
  // Compared before the assignment below, which overwrites the stored clip in place. current_ and
  // the track pointers in bindings_ refer to that storage, so both are dropped when the playing
  // clip is replaced. Adding a clip under another name leaves them valid, since the map's elements
  // do not move.
  bool replacingCurrent = current_ && current_->name == name;
  clips_[name] = std::move(clip);
  if (replacingCurrent) {
    // The clip that was playing is gone: stop, as if stopped by hand.
    current_ = nullptr;
    playing_ = false;
    bindings_.clear();
    ++playCount_;
  }
}

const AnimationClip* Animator::FindClip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

void Animator::Warn(const std::string& key, const std::string& text) {
  if (warned_.insert(key).second)
    Log::Warning("animator on \"" + gameObject().name + "\": " + text);
}

void Animator::SetTrigger(const std::string& trigger) {
  const AnimationClip* clip = FindClip(trigger);
  if (!clip) {
    Warn("trigger:" + trigger, "no clip for the trigger \"" + trigger + "\"");
    return;
  }
  Begin(clip);
}

void Animator::Stop() {
  // The pose, the clip and its time stay as they are. The new count makes a running FireEvents end
  // its walk.
  playing_ = false;
  ++playCount_;
}

void Animator::RegisterEvent(const std::string& name, std::function<void()> call) {
  events_[name] = std::move(call);
}

void Animator::Begin(const AnimationClip* clip) {
  ++playCount_;
  current_ = clip;
  time_ = 0;
  playing_ = true;
  firstStep_ = true;
  // Children are looked up once per start, so one added later is not picked up until the clip is
  // triggered again. A track whose child is missing is left out and the others still play.
  bindings_.clear();
  for (const AnimTrack& track : clip->tracks) {
    GameObject* target = &gameObject();
    if (!track.path.empty()) {
      target = gameObject().FindChild(track.path);
      if (!target) {
        Warn("path:" + clip->name + ":" + track.path, "clip \"" + clip->name +
                                                          "\" animates the child \"" + track.path +
                                                          "\", which does not exist");
        continue;
      }
    }
    bindings_.push_back({&track, Ref<GameObject>(target)});
  }
  // Shows the first pose without waiting for a frame. Events at time 0 do not fire here;
  // firstStep_ leaves them to the next Advance.
  Apply(0);
}

void Animator::Apply(float time) {
  for (const Binding& b : bindings_) {
    GameObject* o = b.target.Get();
    // The target may have gone since Begin bound it.
    if (!o) continue;
    std::array<float, 4> v = b.track->Evaluate(time);
    Transform& t = o->transform;
    switch (b.track->property) {
      case AnimProperty::Position:
        t.localPosition = {v[0], v[1]};
        break;
      case AnimProperty::Scale:
        t.localScale = {v[0], v[1]};
        break;
      case AnimProperty::Rotation:
        t.localRotation = v[0];
        break;
      case AnimProperty::Active:
        o->SetActive(v[0] >= 0.5f);
        break;
      case AnimProperty::Alpha:
      case AnimProperty::Color: {
        auto* target = o->GetComponent<ColorTarget>();
        if (!target) {
          Warn("color:" + current_->name + ":" + b.track->path,
               "clip \"" + current_->name + "\" fades \"" + o->name +
                   "\", which has nothing with a colour");
          break;
        }
        // Starts from the present colour so that an Alpha track leaves r, g and b untouched.
        Color c = target->AnimatedColor();
        if (b.track->property == AnimProperty::Alpha) {
          c.a = v[0];
        } else {
          c = {v[0], v[1], v[2], v[3]};
        }
        target->SetAnimatedColor(c);
        break;
      }
    }
  }
}

bool Animator::FireEvents(float from, float to, bool includeFrom) {
  uint64_t clipAtStart = playCount_;
  // Copied, so an event that replaces the clip leaves this walk intact.
  std::vector<AnimEvent> events = current_->events;
  for (const AnimEvent& e : events) {
    // The start is left out so that an event on the border of two steps fires once: with steps 0.1
    // to 0.2 and 0.2 to 0.3, an event at 0.2 belongs to the first.
    if (e.time < from || e.time > to || (e.time == from && !includeFrom)) continue;
    auto it = events_.find(e.function);
    if (it == events_.end() || !it->second) {
      Warn("event:" + e.function, "clip \"" + current_->name + "\" calls \"" + e.function +
                                      "\", which nothing registered");
      continue;
    }
    // Copied, so an event may register or replace events while it runs.
    std::function<void()> call = it->second;
    call();
    // The handler started or stopped a clip, so the remaining events of the old one are dropped.
    if (playCount_ != clipAtStart) return false;
  }
  return true;
}

void Animator::Advance(float dt) {
  if (!playing_ || !current_) return;
  if (dt < 0) dt = 0;
  float length = current_->Length();
  float from = time_;
  float to = time_ + dt;
  bool includeFrom = firstStep_;
  firstStep_ = false;

  if (current_->loop && length > 0) {
    // Each wrap fires the rest of the round and then starts again at 0 with the start included.
    // With length 1, time 0.75 and dt 0.5, events in (0.75, 1] fire first, then those in [0,
    // 0.25].
    for (int wraps = 0; to >= length && wraps < kMaxWrapsPerStep; ++wraps) {
      if (!FireEvents(from, length, includeFrom)) return;
      from = 0;
      to -= length;
      includeFrom = true;
    }
    // Rounds past the wrap limit are skipped along with their events: with length 1 and to = 6.5,
    // four wraps leave 2.5, which becomes 0.5.
    if (to >= length) to = std::fmod(to, length);
    time_ = to;
    Apply(time_);
    FireEvents(from, to, includeFrom);
    return;
  }

  if (to >= length) {
    // Handlers at the end see the final pose. playing_ is cleared only after they have run, and
    // only if none switched the clip; otherwise this would halt the clip a handler had just
    // started. A looping clip of zero length also ends here.
    time_ = length;
    Apply(length);
    if (!FireEvents(from, length, includeFrom)) return;
    playing_ = false;
    // The next clip begins at 0; time left over past the end is not carried into it.
    if (!current_->next.empty()) SetTrigger(current_->next);
    return;
  }
  time_ = to;
  Apply(time_);
  FireEvents(from, to, includeFrom);
}

void Animator::Start() {
  // A clip triggered before Start keeps playing instead of being replaced by the default.
  if (!defaultClip.empty() && !playing_) SetTrigger(defaultClip);
}

void Animator::Update() {
  const Time& t = engine().time;
  Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace sv
