/*
 * The waits here record in the routine's shared state what it waits for and from which frame,
 * while a child routine is handed to the host. The state's host must be set before the body first
 * awaits, as they all go through it.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace sv {

void Routine::promise_type::unhandled_exception() {
  // The routine ends where it threw; the game goes on.
  try {
    // Rethrowing gets at the exception's type; once this handler returns, the coroutine goes on to
    // its final suspend.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame held so far would leak if overwritten; clearing `other` below keeps the new one
    // from being destroyed twice.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto state = parent.promise().state;
  // False resumes the parent at once, true leaves it suspended.
  return state->host->StartChild(state, std::move(child));
}

namespace {
RoutineState& Suspend(Routine::Handle h, RoutineWait wait) {
  RoutineState& state = *h.promise().state;
  state.wait = wait;
  state.suspendedFrame = state.host->time().frameCount;
  return state;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineState& state = Suspend(h, RoutineWait::GameSeconds);
  // At time 10, a wait of 0.5 gives 10.5; a wait of zero still suspends.
  state.resumeAt = state.host->time().time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  RoutineState& state = Suspend(h, RoutineWait::RealSeconds);
  state.resumeAt = state.host->time().unscaledTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  Suspend(h, RoutineWait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  // Waiting again from inside the end-of-frame pass means the end of the next frame.
  RoutineState& state = Suspend(h, RoutineWait::EndOfFrame);
  state.suspendedAtEndOfFrame = state.host->InEndOfFramePass();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineState& state = Suspend(h, RoutineWait::Until);
  state.until = predicate;
}

}  // namespace sv
