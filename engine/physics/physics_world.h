#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/aabb.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/uniform_grid.h"

namespace sv {

class Collider;
class Rigidbody;
class Scene;
class WorkerPool;

// The 2D physics of the game: a 32-layer collision matrix, bodies that move and turn,
// contacts found through a uniform grid rebuilt every fixed step, exact outline tests and
// enter events. The grid that answers queries is built from the step's outlines when the
// first query comes.
//
// Contacts are only reported: nothing is pushed apart, since every contact in this game ends
// in a hit, a pickup or a death rather than a bounce.
class PhysicsWorld {
 public:
  static constexpr int kLayers = 32;
  static constexpr uint32_t kAllLayers = ~0u;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Whether objects on layers a and b can touch (symmetric).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool LayersCollide(int a, int b) const;

  // One fixed step: bodies move and turn, contacts are found, and the contacts that began
  // this step are dispatched once the whole step is known, in the order the colliders
  // joined the world. A contact involving a trigger calls OnTriggerEnter(other collider) on
  // every component of both objects (switched-off components included), a solid one
  // OnCollisionEnter. Any two colliders of different objects can touch, with or without
  // bodies. Objects marked for destruction still hear of their contacts; a
  // collider that has gone away, or was switched off by an earlier call of the same
  // dispatch, is skipped.
  void FixedStep(Scene& scene, float dt);

  // Re-reads every collider's outline for the queries. FixedStep does this; call it to
  // query outlines that moved since the last step.
  void SyncColliders();

  // The colliders whose outline meets the circle (or box), on layers in `layerMask`, as
  // the last fixed step (or SyncColliders) placed them; colliders switched off or gone since
  // are left out. Clears `out` first and returns the count. Particle systems test their
  // particles this way.
  size_t OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out,
                       uint32_t layerMask = kAllLayers) const;
  size_t QueryAabb(const Aabb& box, std::vector<Collider*>& out,
                   uint32_t layerMask = kAllLayers) const;

  // Enabled colliders on active objects, and bodies likewise.
  size_t ColliderCount() const { return colliderCount_; }
  size_t BodyCount() const { return bodies_.size(); }
  // Pairs touching after the last step.
  size_t ContactCount() const { return tracker_.Count(); }
  // The grid over the outlines the queries see.
  const UniformGrid& Grid() const;

  // A step with at least kShareFrom colliders shares the per-collider work (reading the
  // outlines, looking a crowd up in the grid) with this many worker threads; the contacts and
  // their order are the same with any number. By default one fewer than the cores this
  // process may use (none on one core, or when pinned to one), at most kMaxWorkers: the work
  // is mostly waiting on memory, and a second helper measured no faster than one.
  // kShareFrom is Broadphase::kShareFrom: below four ranges of a thousand, waking a worker
  // cost more than it saved (2,000 colliders ran slower on two cores, 4,000 faster).
  static constexpr size_t kShareFrom = Broadphase::kShareFrom;
  static constexpr size_t kMaxWorkers = 1;
  void SetWorkers(size_t workers);

  // Colliders and bodies join while enabled on an active object (their OnEnable and
  // OnDisable call these).
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);

 private:
  struct Event {
    Collider* a;
    HandleId aHandle;
    Collider* b;
    HandleId bHandle;
    bool trigger;
  };
  struct Contact {
    ContactTracker::Key key;
    uint32_t a, b;  // indices into the snapshot
  };

  template <class T>
  void Join(std::vector<T*>& list, T& item);
  template <class T>
  void Leave(std::vector<T*>& list, T& item);
  // Takes the colliders that joined since the last step into colliders_ and closes the gaps
  // of those that left, keeping colliders_ in address order. Unless `writePlaces`, the
  // caller writes each collider's new slot_ before any game code runs.
  void SettleColliders(bool writePlaces);
  bool IsLive(Collider* c, HandleId h) const;
  template <class Keep>
  size_t Collect(const Aabb& box, std::vector<Collider*>& out, uint32_t layerMask,
                 Keep&& keep) const;
  void Dispatch(const Event& e);
  // Reads colliders [begin, end) into the snapshot at the same places.
  void ReadColliders(size_t begin, size_t end);
  WorkerPool* Workers();

  uint32_t masks_[kLayers];
  // The colliders in the order of their addresses, so that reading them every step walks
  // memory forwards, as the processor fetches it best: in a storm of fifty thousand bullets,
  // visiting them in any other order waited on memory for most of the step. Those that
  // left are null until the next step closes up; those that joined wait in joining_, and
  // a collider's slot_ is its place in one or the other (kJoining marks joining_). Which
  // place a collider has never shows: contacts and queries are put in creation order.
  std::vector<Collider*> colliders_;
  std::vector<Collider*> joining_;
  std::vector<Collider*> settled_;  // the merge's room, kept between steps
  size_t colliderCount_ = 0;
  size_t colliderGaps_ = 0;
  static constexpr uint32_t kJoining = 1u << 31;
  std::vector<Rigidbody*> bodies_;
  uint64_t nextSerial_ = 1;
  bool stepping_ = false;

  // This step's snapshot of the colliders, index-aligned.
  struct Snapshot {
    std::vector<Collider*> collider;
    std::vector<HandleId> handle;
    std::vector<uint64_t> serial;
    std::vector<const void*> owner;
    std::vector<Shape> shape;
    std::vector<Aabb> bounds;
    std::vector<uint32_t> category;
    std::vector<uint32_t> mask;
    std::vector<uint8_t> trigger;
    void Resize(size_t count);
  } snap_;
  // Per collider of the last read: why it takes no part this step (0: it does).
  enum Skip : uint8_t { kTakesPart, kSwitchedOff, kBadLayer, kNotFinite };
  std::vector<uint8_t> skip_;
  std::unique_ptr<WorkerPool> pool_;
  size_t workers_;
  bool workersChosen_ = false;
  Broadphase broadphase_;
  mutable UniformGrid grid_;
  mutable bool gridCurrent_ = false;  // grid_ holds snap_'s outlines
  std::vector<UniformGrid::Pair> pairs_;
  std::vector<Contact> contacts_;
  std::vector<ContactTracker::Key> keys_;
  std::vector<uint32_t> entered_;
  std::vector<Event> events_;
  mutable std::vector<uint32_t> found_;
  ContactTracker tracker_;
};

}  // namespace sv
