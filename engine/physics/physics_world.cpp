#include "engine/physics/physics_world.h"

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/core/worker_pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace sv {
namespace {

// How many lines the step asks for ahead: a collider's fields, and its object's header with
// the transform (what the outline needs), or also the tag and the component list (what a hit
// reads).
constexpr int kColliderLines = 2;
constexpr int kObjectHeadLines = 2;
constexpr int kObjectHitLines = 3;
constexpr int kComponentLines = 2;

}  // namespace

PhysicsWorld::PhysicsWorld()
    : workers_(WorkerPool::WorkersFor(WorkerPool::UsableCores(), kMaxWorkers)) {
  for (uint32_t& m : masks_) m = kAllLayers;
}

void PhysicsWorld::SetWorkers(size_t workers) {
  workers_ = workers;
  pool_.reset();
  broadphase_.SetWorkers(nullptr);
}

WorkerPool* PhysicsWorld::Workers() {
  // Started at the first big step: a menu or a small test never starts a thread.
  if (!pool_ && workers_ > 0) {
    pool_ = std::make_unique<WorkerPool>(workers_);
    broadphase_.SetWorkers(pool_.get());
  }
  return pool_.get();
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders and bodies that outlive the world must not call back into it.
  for (Collider* c : colliders_) {
    if (c) c->world_ = nullptr;
  }
  for (Collider* c : joining_) {
    if (c) c->world_ = nullptr;
  }
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) {
    Log::Error("IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
               " must both lie in 0..31");
    return;
  }
  if (ignore) {
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  } else {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
  return (masks_[a] >> b) & 1u;
}

template <class T>
void PhysicsWorld::Join(std::vector<T*>& list, T& item) {
  if (item.world_ == this) return;
  if (item.world_) item.world_->Unregister(item);
  item.world_ = this;
  item.slot_ = static_cast<uint32_t>(list.size());
  list.push_back(&item);
}

template <class T>
void PhysicsWorld::Leave(std::vector<T*>& list, T& item) {
  if (item.world_ != this) return;
  T* last = list.back();
  list[item.slot_] = last;
  last->slot_ = item.slot_;
  list.pop_back();
  item.world_ = nullptr;
}

void PhysicsWorld::Register(Collider& c) {
  if (c.serial_ == 0) c.serial_ = nextSerial_++;
  if (c.world_ == this) return;
  if (c.world_) c.world_->Unregister(c);
  // While no step runs (a paused game), objects that come and go leave only gaps here:
  // close them up now and then, so the list stays near the colliders it holds.
  if (joining_.size() >= 2 * colliderCount_ + 1024) SettleColliders(true);
  c.world_ = this;
  c.slot_ = kJoining | static_cast<uint32_t>(joining_.size());
  joining_.push_back(&c);
  ++colliderCount_;
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c.world_ != this) return;
  if (c.slot_ & kJoining) {
    joining_[c.slot_ & ~kJoining] = nullptr;
  } else {
    colliders_[c.slot_] = nullptr;
    ++colliderGaps_;
  }
  c.world_ = nullptr;
  --colliderCount_;
}

void PhysicsWorld::SettleColliders(bool writePlaces) {
  if (joining_.empty() && colliderGaps_ == 0) return;
  std::erase(joining_, nullptr);
  std::sort(joining_.begin(), joining_.end(), std::less<>());
  settled_.clear();
  settled_.reserve(colliderCount_);
  // One merge of two address-ordered lists; in a step the new places are written into the
  // colliders as ReadColliders passes them.
  auto old = colliders_.begin(), oldEnd = colliders_.end();
  auto add = joining_.begin(), addEnd = joining_.end();
  while (old != oldEnd || add != addEnd) {
    if (old != oldEnd && !*old) {
      ++old;
    } else if (add == addEnd || (old != oldEnd && std::less<>()(*old, *add))) {
      settled_.push_back(*old++);
    } else {
      settled_.push_back(*add++);
    }
  }
  colliders_.swap(settled_);
  joining_.clear();
  colliderGaps_ = 0;
  if (writePlaces) {
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = static_cast<uint32_t>(i);
  }
}

void PhysicsWorld::Register(Rigidbody& b) {
  Join(bodies_, b);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  Leave(bodies_, b);
}

void PhysicsWorld::Snapshot::Resize(size_t count) {
  collider.resize(count);
  handle.resize(count);
  serial.resize(count);
  owner.resize(count);
  shape.resize(count);
  bounds.resize(count);
  category.resize(count);
  mask.resize(count);
  trigger.resize(count);
}

void PhysicsWorld::ReadColliders(size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    Collider* c = colliders_[i];
    // Ask for the colliders a few places ahead early, and for their objects once those
    // have come in.
    if (i + 16 < end) AskFor(colliders_[i + 16], kColliderLines);
    if (i + 8 < end) AskFor(&colliders_[i + 8]->gameObject(), kObjectHeadLines);
    // Each collider is read by one thread only; unchanged places are not written.
    if (c->slot_ != i) c->slot_ = static_cast<uint32_t>(i);
    // Registration follows OnEnable and OnDisable; a re-parenting under an inactive
    // object sends neither, so the hierarchy is checked here as well.
    if (!c->IsActiveAndEnabled()) {
      skip_[i] = kSwitchedOff;
      continue;
    }
    const GameObject& object = c->gameObject();
    if (object.layer < 0 || object.layer >= kLayers) {
      skip_[i] = kBadLayer;
      continue;
    }
    Shape shape = c->WorldShape();
    Aabb bounds = shape.Bounds();
    if (!bounds.IsFinite()) {
      skip_[i] = kNotFinite;
      continue;
    }
    skip_[i] = kTakesPart;
    snap_.collider[i] = c;
    snap_.handle[i] = c->Handle();
    snap_.serial[i] = c->serial_;
    snap_.owner[i] = &object;
    snap_.shape[i] = shape;
    snap_.bounds[i] = bounds;
    snap_.category[i] = 1u << object.layer;
    snap_.mask[i] = masks_[object.layer];
    snap_.trigger[i] = c->isTrigger ? 1 : 0;
  }
}

void PhysicsWorld::SyncColliders() {
  // Room for every collider, each written at its own place (by several threads in a big
  // step), then closed up over those that take no part.
  SettleColliders(false);
  const size_t count = colliders_.size();
  snap_.Resize(count);
  skip_.resize(count);
  WorkerPool* pool = count >= kShareFrom ? Workers() : nullptr;
  if (pool) {
    pool->For(count, 1024, [this](size_t begin, size_t end) { ReadColliders(begin, end); });
  } else {
    ReadColliders(0, count);
  }
  size_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    if (skip_[i] != kTakesPart) {
      Collider* c = colliders_[i];
      if (skip_[i] != kSwitchedOff && !c->warned_) {
        const GameObject& object = c->gameObject();
        if (skip_[i] == kBadLayer) {
          Log::Error("collider on \"" + object.name + "\" is on layer " +
                     std::to_string(object.layer) + ", outside 0..31; it touches nothing");
        } else {
          Log::Error("collider on \"" + object.name +
                     "\" has a position or size that is not a finite number; it touches "
                     "nothing until it has one");
        }
        c->warned_ = true;
      }
      continue;
    }
    if (n != i) {
      snap_.collider[n] = snap_.collider[i];
      snap_.handle[n] = snap_.handle[i];
      snap_.serial[n] = snap_.serial[i];
      snap_.owner[n] = snap_.owner[i];
      snap_.shape[n] = snap_.shape[i];
      snap_.bounds[n] = snap_.bounds[i];
      snap_.category[n] = snap_.category[i];
      snap_.mask[n] = snap_.mask[i];
      snap_.trigger[n] = snap_.trigger[i];
    }
    ++n;
  }
  snap_.Resize(n);
  gridCurrent_ = false;
}

const UniformGrid& PhysicsWorld::Grid() const {
  if (!gridCurrent_) {
    grid_.Build(snap_.bounds, 0, {snap_.category, snap_.mask});
    gridCurrent_ = true;
  }
  return grid_;
}

void PhysicsWorld::FixedStep(Scene&, float dt) {
  if (stepping_) {
    Log::Error("PhysicsWorld::FixedStep called from inside a contact callback; ignored");
    return;
  }
  stepping_ = true;

  // 1. Bodies move and turn. No game code runs here, so the list holds still.
  for (Rigidbody* b : bodies_) {
    if (b->IsActiveAndEnabled()) b->Integrate(dt);
  }

  // 2. Broad phase over this step's outlines, then the exact tests.
  SyncColliders();
  broadphase_.FindPairs(snap_.bounds, {snap_.category, snap_.mask}, pairs_);
  contacts_.clear();
  for (const UniformGrid::Pair& p : pairs_) {
    // Colliders of one object never touch each other.
    if (snap_.owner[p.a] == snap_.owner[p.b]) continue;
    // The older collider first: the snapshot's order follows addresses, which differ from
    // one run to the next, and the exact test must not hang on which side comes first.
    uint64_t sa = snap_.serial[p.a], sb = snap_.serial[p.b];
    const Contact contact = sa < sb ? Contact{{sa, sb}, p.a, p.b} : Contact{{sb, sa}, p.b, p.a};
    if (!ShapesOverlap(snap_.shape[contact.a], snap_.shape[contact.b])) continue;
    contacts_.push_back(contact);
  }
  // Creation order of the colliders decides the order of events, so a run replays alike.
  std::sort(contacts_.begin(), contacts_.end(),
            [](const Contact& x, const Contact& y) { return x.key < y.key; });
  keys_.clear();
  for (const Contact& c : contacts_) keys_.push_back(c.key);

  // 3. Pairs that were not touching last step enter, all buffered before any is told.
  entered_.clear();
  tracker_.Advance(keys_, entered_);
  events_.clear();
  for (uint32_t i : entered_) {
    const Contact& c = contacts_[i];
    events_.push_back({snap_.collider[c.a], snap_.handle[c.a], snap_.collider[c.b],
                       snap_.handle[c.b], snap_.trigger[c.a] || snap_.trigger[c.b]});
  }

  // 4. Dispatch. Callbacks may destroy objects (they are only marked until the frame's
  // flush), spawn new ones or switch colliders off; events_ holds still meanwhile.
  for (size_t i = 0, n = events_.size(); i < n; ++i) {
    // A hit reads both colliders, their objects and their objects' components, wherever
    // they lie: ask for those of the hits a few places on while this one is told.
    if (i + 8 < n) {
      AskFor(events_[i + 8].a, kColliderLines);
      AskFor(events_[i + 8].b, kColliderLines);
    }
    if (i + 6 < n) {
      AskFor(&events_[i + 6].a->gameObject(), kObjectHitLines);
      AskFor(&events_[i + 6].b->gameObject(), kObjectHitLines);
    }
    if (i + 4 < n) {
      __builtin_prefetch(events_[i + 4].a->gameObject().Components().data());
      __builtin_prefetch(events_[i + 4].b->gameObject().Components().data());
    }
    if (i + 2 < n) {
      for (const auto& c : events_[i + 2].a->gameObject().Components())
        AskFor(c.get(), kComponentLines);
      for (const auto& c : events_[i + 2].b->gameObject().Components())
        AskFor(c.get(), kComponentLines);
    }
    Dispatch(events_[i]);
  }
  stepping_ = false;
}

bool PhysicsWorld::IsLive(Collider* c, HandleId h) const {
  return c && HandleTable::IsLive(h);
}

void PhysicsWorld::Dispatch(const Event& e) {
  if (!IsLive(e.a, e.aHandle) || !IsLive(e.b, e.bHandle)) return;
  // An earlier call of this dispatch may have switched one of them off (a ship that died
  // from the first of two bullets of the same step takes no second hit).
  if (!e.a->IsActiveAndEnabled() || !e.b->IsActiveAndEnabled()) return;
  auto tell = [&](Collider* self, HandleId selfHandle, Collider* other, HandleId otherHandle) {
    // By index: a callback may add components to its own object.
    for (size_t i = 0; i < self->gameObject().Components().size(); ++i) {
      Component* c = self->gameObject().Components()[i].get();
      if (e.trigger) {
        c->OnTriggerEnter(*other);
      } else {
        c->OnCollisionEnter(*other);
      }
      if (!IsLive(self, selfHandle) || !IsLive(other, otherHandle)) return false;
    }
    return true;
  };
  if (!tell(e.a, e.aHandle, e.b, e.bHandle)) return;
  tell(e.b, e.bHandle, e.a, e.aHandle);
}

template <class Keep>
size_t PhysicsWorld::Collect(const Aabb& box, std::vector<Collider*>& out, uint32_t layerMask,
                             Keep&& keep) const {
  out.clear();
  found_.clear();
  Grid().Query(box, found_, layerMask);
  // Grid order depends on the cells; creation order is the stable one.
  std::sort(found_.begin(), found_.end(),
            [this](uint32_t x, uint32_t y) { return snap_.serial[x] < snap_.serial[y]; });
  for (uint32_t i : found_) {
    Collider* c = snap_.collider[i];
    if (!IsLive(c, snap_.handle[i]) || !c->IsActiveAndEnabled()) continue;
    if (keep(snap_.shape[i])) out.push_back(c);
  }
  return out.size();
}

size_t PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out,
                                   uint32_t layerMask) const {
  Shape circle = Shape::Circle(center, radius);
  return Collect(circle.Bounds(), out, layerMask,
                 [&](const Shape& s) { return ShapesOverlap(circle, s); });
}

size_t PhysicsWorld::QueryAabb(const Aabb& box, std::vector<Collider*>& out,
                               uint32_t layerMask) const {
  Vec2 c = box.Center(), size = box.Size();
  Shape query = Shape::BoxWithAxis(c, size * 0.5f, {1, 0});
  return Collect(box, out, layerMask, [&](const Shape& s) { return ShapesOverlap(query, s); });
}

}  // namespace sv
