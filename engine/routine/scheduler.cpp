/*
 * Drives coroutines and delayed calls against the game clock. A routine enters the list through
 * Adopt, runs at once until its first wait, and is later resumed by one of the two per-frame
 * passes or, when it waits on a child, by that child's end. Stopping only marks a state; Compact
 * later removes ended entries and destroys their frames, and it runs only while no routine is
 * being resumed. Delayed calls live in a separate list that RunDueInvokes works through and
 * cleans.
 */
#include "engine/routine/scheduler.h"

#include <algorithm>

#include "engine/core/time.h"

namespace sv {
namespace {
Scheduler* gCurrent = nullptr;
// Frame-time sums drift by a few ulps; a wait that is due "now" must not slip a frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Scheduler* Scheduler::Current() {
  return gCurrent;
}

Scheduler::~Scheduler() {
  // Marking every state stopped and setting the counters by hand makes Compact sweep the whole
  // list; with ended_ at 0 it would return early and leave the frames alive.
  for (auto& e : entries_) e.state->stopped = true;
  running_ = 0;
  ended_ = entries_.size();
  Compact();
}

// Takes the coroutine frame over from `routine`; from here on Compact destroys it. Ids only rise
// and entries join at the end, which keeps the list sorted for the binary searches in Stop and
// IsRunning.
std::shared_ptr<RoutineState> Scheduler::Adopt(HandleId owner, Routine routine) {
  Routine::Handle h = routine.Release();
  auto state = h.promise().state;
  state->id = nextId_++;
  state->host = this;
  state->owner = owner;
  state->handle = h;
  entries_.push_back({owner, state->id, state});
  if (owner.index >= entriesBySlot_.size()) entriesBySlot_.resize(owner.index + 1, 0);
  ++entriesBySlot_[owner.index];
  return state;
}

RoutineHandle Scheduler::Start(HandleId owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto state = Adopt(owner, std::move(routine));
  // The routine's first stretch runs inside this call. One that finishes without waiting yields a
  // handle with id 0.
  Resume(state);
  // A routine may start another, and sweeping then could destroy a frame that is still executing,
  // so only the outermost level compacts.
  if (running_ == 0) Compact();
  return {state->done ? 0 : state->id};
}

bool Scheduler::StartChild(const std::shared_ptr<RoutineState>& parent, Routine child) {
  auto childState = Adopt(parent->owner, std::move(child));
  childState->parent = parent;
  // While the child takes its first run the parent must not look as if it waits on it; otherwise a
  // child that ends at once would make Resume re-enter the parent, which has not suspended yet.
  parent->wait = RoutineWait::None;
  Resume(childState);
  if (childState->done) return false;  // the parent goes on without suspending
  // Either routine may have been stopped during that first run. The parent then suspends and is
  // not linked to the child, so nothing resumes it.
  if (childState->stopped || parent->stopped) {
    parent->wait = RoutineWait::Child;
    return true;
  }
  parent->wait = RoutineWait::Child;
  parent->child = childState;
  return true;
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->done || state->stopped || !state->handle) return;
  // Resumes nest when a routine starts another or a child wakes its parent, so the outer scheduler
  // is put back afterwards rather than cleared.
  Scheduler* previous = gCurrent;
  gCurrent = this;
  ++running_;
  state->wait = RoutineWait::None;
  state->until = nullptr;
  state->handle.resume();
  --running_;
  gCurrent = previous;
  if (state->handle.done()) {
    state->done = true;
    // A routine that was stopped while running and then finishes is counted twice. That does no
    // harm, since Compact only asks whether the count is zero.
    ++ended_;
    if (auto parent = state->parent.lock()) {
      // The parent goes on within the same call, in the frame its child ended, and if it ends too
      // the chain continues upwards.
      if (parent->wait == RoutineWait::Child && parent->child == state) {
        parent->child.reset();
        Resume(parent);
      }
    }
  }
}

bool Scheduler::IsDue(const RoutineState& s, bool endOfFrame) const {
  if (s.done || s.stopped) return false;
  // A wait lasts at least until the next frame, even one of zero seconds.
  bool laterFrame = time_.frameCount > s.suspendedFrame;
  switch (s.wait) {
    case RoutineWait::GameSeconds:
      return !endOfFrame && laterFrame && time_.time + kTimeEpsilon >= s.resumeAt;
    case RoutineWait::RealSeconds:
      return !endOfFrame && laterFrame && time_.unscaledTime + kTimeEpsilon >= s.resumeAt;
    case RoutineWait::NextFrame:
      return !endOfFrame && laterFrame;
    case RoutineWait::Until:
      return !endOfFrame && laterFrame && s.until && s.until();
    case RoutineWait::EndOfFrame:
      // A routine that began this wait during the normal part of the frame resumes in the same
      // frame; one that began it inside the end-of-frame pass waits for the next, or it could loop
      // within one frame.
      return endOfFrame && (laterFrame || !s.suspendedAtEndOfFrame);
    // Routines waiting on a child are never due by themselves; the child's end resumes them.
    default:
      return false;
  }
}

void Scheduler::ResumeDue() {
  // The count is taken up front so routines started during the pass are left for a later one. The
  // second bound covers a list that shrinks meanwhile, as when an Until condition stops a routine.
  size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    // A copy, not a reference: the resumed routine may add entries and move the vector.
    auto state = entries_[i].state;
    if (!HandleTable::IsLive(entries_[i].owner)) {
      StopState(state);
      continue;
    }
    if (IsDue(*state, false)) Resume(state);
  }
  if (running_ == 0) Compact();
}

void Scheduler::ResumeEndOfFrame() {
  inEndOfFramePass_ = true;
  size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    auto state = entries_[i].state;
    if (IsDue(*state, true)) Resume(state);
  }
  inEndOfFramePass_ = false;
  if (running_ == 0) Compact();
}

void Scheduler::StopState(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->stopped) return;
  state->stopped = true;
  ++ended_;
  // Stopping reaches down through the children a routine waits on, not up to its parent.
  if (state->child) StopState(state->child);
}

void Scheduler::Stop(RoutineHandle handle) {
  if (!handle.Valid()) return;
  auto it = std::lower_bound(entries_.begin(), entries_.end(), handle.id,
                             [](const Entry& e, uint64_t id) { return e.id < id; });
  if (it != entries_.end() && it->id == handle.id) {
    auto state = it->state;  // stopping may start routines, which moves the list
    StopState(state);
  }
  if (running_ == 0) Compact();
}

void Scheduler::StopAll(HandleId owner) {
  // Called for every component of every destroyed object: most own no routine, and a pass
  // over the whole list for each of them would cost a frame full of dying bullets dearly.
  if (owner.index >= entriesBySlot_.size() || entriesBySlot_[owner.index] == 0) return;
  bool stopped = false;
  for (auto& e : entries_) {
    if (e.owner == owner && !e.state->stopped) {
      StopState(e.state);
      stopped = true;
    }
  }
  if (stopped && running_ == 0) Compact();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  // Id 0 marks no routine; real ids start at 1, so the lookup finds no match and the answer is
  // false.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), handle.id,
                             [](const Entry& e, uint64_t id) { return e.id < id; });
  if (it == entries_.end() || it->id != handle.id) return false;
  return !it->state->done && !it->state->stopped;
}

size_t Scheduler::RoutineCount() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.state->done && !e.state->stopped; });
}

void Scheduler::Compact() {
  // Most calls come after a start that left everything running: nothing to sweep.
  if (ended_ == 0) return;
  ended_ = 0;
  // Frames are destroyed outside any resume, and after leaving the list, because their
  // locals' destructors may start or stop other routines (which counts them again).
  std::vector<std::shared_ptr<RoutineState>> finished;
  // The partition must be stable, because the binary searches need the ids to stay in order.
  auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) {
    return !e.state->done && !e.state->stopped;
  });
  for (auto it = keep; it != entries_.end(); ++it) {
    --entriesBySlot_[it->owner.index];
    finished.push_back(it->state);
  }
  entries_.erase(keep, entries_.end());
  for (auto& state : finished) {
    if (state->handle) {
      auto h = state->handle;
      // The handle is cleared before the frame goes, so code run by the locals' destructors finds
      // nothing left to resume or destroy.
      state->handle = {};
      h.destroy();
    }
  }
}

void Scheduler::Invoke(HandleId owner, const std::string& name, float delay, float rate,
                       std::function<void()> call) {
  calls_.push_back({owner, name, time_.time + delay, rate, std::move(call)});
}

void Scheduler::CancelInvoke(HandleId owner, const std::string& name) {
  // Calls are only marked here, since erasing one during RunDueInvokes would shift the indices it
  // is using.
  for (auto& c : calls_) {
    if (c.owner == owner && c.name == name) c.cancelled = true;
  }
}

void Scheduler::CancelInvoke(HandleId owner) {
  for (auto& c : calls_) {
    if (c.owner == owner) c.cancelled = true;
  }
}

bool Scheduler::IsInvoking(HandleId owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner && c.name == name;
  });
}

void Scheduler::RunDueInvokes() {
  size_t count = calls_.size();
  for (size_t i = 0; i < count && i < calls_.size(); ++i) {
    // Runs of a repeating call that fell behind catch up, a bounded number of times.
    for (int guard = 0; guard < 64; ++guard) {
      Call& c = calls_[i];
      if (c.cancelled || !HandleTable::IsLive(c.owner)) {
        c.cancelled = true;
        break;
      }
      if (time_.time + kTimeEpsilon < c.due) break;
      // The next due time or the cancelled mark is set before the call runs, so the call can
      // cancel itself and have that stick. Stepping from the old due time avoids drift: due 1.0 at
      // rate 0.5 and time 2.2 runs three times and leaves 2.5.
      if (c.rate > 0) {
        c.due += c.rate;
      } else {
        c.cancelled = true;
      }
      auto call = c.call;  // the call may add calls and move the vector
      call();
      // `c` may dangle after the call, so the entry is looked up again by index.
      if (calls_[i].rate <= 0) break;
    }
  }
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
      calls_.end());
}

}  // namespace sv
