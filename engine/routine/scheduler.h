#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace sv {

struct Time;

// Resumes routines and runs named scheduled calls. Each routine and call belongs to an
// owner (a component); destroying the owner stops them and destroys the routine's locals.
class Scheduler final : public RoutineHost {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  RoutineHandle Start(HandleId owner, Routine routine) override;
  void Stop(RoutineHandle handle) override;
  void StopAll(HandleId owner) override;
  bool IsRunning(RoutineHandle handle) const;
  size_t RoutineCount() const;

  // Resumes every routine whose wait is over (game/real seconds, next frame, until, child).
  void ResumeDue();
  // Resumes the routines waiting for the end of the frame.
  void ResumeEndOfFrame();

  void Invoke(HandleId owner, const std::string& name, float delay, float rate,
              std::function<void()> call) override;
  void CancelInvoke(HandleId owner, const std::string& name) override;
  void CancelInvoke(HandleId owner) override;
  bool IsInvoking(HandleId owner, const std::string& name) const override;
  // Runs the scheduled calls that are due on game time.
  void RunDueInvokes();

  const Time& time() const override { return time_; }
  bool InEndOfFramePass() const override { return inEndOfFramePass_; }
  // Set while a routine runs, so the awaitables know their scheduler.
  static Scheduler* Current();

  // Called by the child awaiter.
  bool StartChild(const std::shared_ptr<RoutineState>& parent, Routine child) override;

 private:
  // Kept in the order of their ids: routines join at the end and sweeps keep the order.
  struct Entry {
    HandleId owner;
    uint64_t id;
    std::shared_ptr<RoutineState> state;
  };
  struct Call {
    HandleId owner;
    std::string name;
    double due;
    float rate;  // 0: once
    std::function<void()> call;
    bool cancelled = false;
  };

  std::shared_ptr<RoutineState> Adopt(HandleId owner, Routine routine);
  void Resume(const std::shared_ptr<RoutineState>& state);
  bool IsDue(const RoutineState& state, bool endOfFrame) const;
  void Destroy(Entry& entry);
  void StopState(const std::shared_ptr<RoutineState>& state);
  void Compact();

  const Time& time_;
  std::vector<Entry> entries_;
  // Entries per owner slot (HandleId::index), so StopAll skips owners without routines.
  std::vector<uint32_t> entriesBySlot_;
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
  // Routines that finished or were stopped since the last sweep of the list.
  size_t ended_ = 0;
  int running_ = 0;
  bool inEndOfFramePass_ = false;
};

}  // namespace sv
