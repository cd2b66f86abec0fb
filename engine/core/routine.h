#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.h"

namespace sv {

class RoutineHost;
struct Time;

// What a suspended routine waits for.
enum class RoutineWait { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

// Book-keeping shared between a routine's frame, the scheduler and a routine awaiting it.
struct RoutineState {
  uint64_t id = 0;
  RoutineHost* host = nullptr;
  HandleId owner;
  std::coroutine_handle<> handle;
  RoutineWait wait = RoutineWait::None;
  double resumeAt = 0;
  uint64_t suspendedFrame = 0;
  bool suspendedAtEndOfFrame = false;
  std::function<bool()> until;
  std::shared_ptr<RoutineState> child;
  std::weak_ptr<RoutineState> parent;
  bool done = false;
  bool stopped = false;
};

// A handle to a started routine, for StopRoutine.
struct RoutineHandle {
  uint64_t id = 0;
  bool Valid() const { return id != 0; }
};

// A timed routine: a C++20 coroutine resumed between frames by the scheduler.
// Write routines as member functions taking their arguments by value (a lambda's captures
// would dangle once it suspends).
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine frame to the scheduler, which destroys it when done or stopped.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine starts it as a child (owned by the same component) and resumes
  // the parent when it ends.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.Valid(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

// Waits `seconds` of game time (stands still at time scale 0).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits `seconds` of real time.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes on the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after this frame is drawn (screen capture reads pixels there).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// What resumes routines and runs named scheduled calls, as components and awaitables see it.
// Each routine and call belongs to an owner (a component). The scheduler above implements it.
class RoutineHost {
 public:
  virtual ~RoutineHost() = default;

  virtual RoutineHandle Start(HandleId owner, Routine routine) = 0;
  virtual void Stop(RoutineHandle handle) = 0;
  virtual void StopAll(HandleId owner) = 0;

  virtual void Invoke(HandleId owner, const std::string& name, float delay, float rate,
                      std::function<void()> call) = 0;
  virtual void CancelInvoke(HandleId owner, const std::string& name) = 0;
  virtual void CancelInvoke(HandleId owner) = 0;
  virtual bool IsInvoking(HandleId owner, const std::string& name) const = 0;

  // For the awaitables: the clocks, whether the end-of-frame pass is running, and the start
  // of a child routine that its parent awaits.
  virtual const Time& time() const = 0;
  virtual bool InEndOfFramePass() const = 0;
  virtual bool StartChild(const std::shared_ptr<RoutineState>& parent, Routine child) = 0;
};

}  // namespace sv
