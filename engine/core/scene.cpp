#include "engine/core/scene.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/engine_core.h"
#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/core/routine.h"

namespace sv {
namespace {

// The sweeps below run over lists of thousands of items that lie all over memory: each asks
// early for the items a few places on, so that their loads overlap.
constexpr size_t kAhead = 8;

// How many lines of an object the sweeps ask for ahead: a component's own fields (all of a
// bullet's), the object's header with its transform (what an update reads), and all of the
// object (what its destruction reads).
constexpr int kComponentLines = 2;
constexpr int kObjectHeadLines = 2;
constexpr int kObjectLines = 3;

// Drops the items `going` picks, keeping the order of the rest; `ahead` asks for an item
// a few places on.
template <class T, class Going, class Ahead>
void Sweep(std::vector<T*>& list, Going going, Ahead ahead) {
  size_t kept = 0, n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) ahead(list[i + kAhead]);
    T* item = list[i];
    if (!going(item)) list[kept++] = item;
  }
  list.resize(kept);
}

// The same over a list and the slots beside it, deciding by the slot alone. Items that go
// are destroyed in their order, first to last.
template <class T, class Going>
void SweepBySlot(std::vector<T>& list, std::vector<uint32_t>& slots, Going going) {
  size_t kept = 0, n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (going(slots[i])) continue;
    if (kept != i) {
      list[kept] = std::move(list[i]);
      slots[kept] = slots[i];
    }
    ++kept;
  }
  list.resize(kept);
  slots.resize(kept);
}

}  // namespace

Scene::Scene(EngineCore& engine, RoutineHost& routines) : engine_(engine), routines_(routines) {}

void Scene::MissingPart() {
  Log::Error("a scene object asked for an engine part that nobody provided");
  std::abort();
}

Scene::~Scene() {
  for (auto& o : objects_) MarkDestroyed(o.get());
  FlushDestroyed();
}

GameObject* Scene::Create(const std::string& name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject* object = objects_.back().get();
  uint32_t slot = object->Handle().index;
  objectSlots_.push_back(slot);
  if (slotFlags_.size() <= slot) slotFlags_.resize(slot + 1, 0);
  slotFlags_[slot] = 0;
  object->tagged_->objects.push_back(object);
  object->tagged_->slots.push_back(slot);
  if (parent) object->transform.SetParent(parent, false);
  return object;
}

GameObject* Scene::Spawn(const Template& build, Vec2 position, float rotation, GameObject* parent) {
  BuildScope scope(*this);
  GameObject* root = Create("", parent);
  root->transform.SetPosition(position);
  root->transform.SetRotation(rotation);
  if (build) build(*root);
  return root;
}

void Scene::BeginBuild() {
  ++buildDepth_;
}

void Scene::EndBuild() {
  if (--buildDepth_ > 0 || awakening_) return;
  awakening_ = true;
  for (size_t i = 0; i < pendingAwake_.size(); ++i) Awaken(pendingAwake_[i]);
  pendingAwake_.clear();
  awakening_ = false;
}

void Scene::Register(Component* component) {
  uint32_t owner = component->gameObject().Handle().index;
  components_.push_back(component);
  componentOwners_.push_back(owner);
  if (component->updates_) {
    updating_.push_back(component);
    updatingOwners_.push_back(owner);
  }
  if (component->updates_ && liveWakes_ == wakes_)
    live_.push_back(static_cast<uint32_t>(updating_.size() - 1));
  unstarted_.push_back(component);
  if (buildDepth_ > 0 || awakening_) {
    pendingAwake_.push_back(component);
  } else {
    Awaken(component);
  }
}

void Scene::Awaken(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  NoteWoken();
  c->Awake();
  if (c->IsActiveAndEnabled()) c->OnEnable();
}

void Scene::FileUnderTag(GameObject* object, const std::string& tag) {
  // Keys and lists live in the index's nodes, which stay put as tags are added.
  auto& [key, list] = *tagIndex_.try_emplace(tag).first;
  object->tag_ = &key;
  object->tagged_ = &list;
}

void Scene::Retag(GameObject* object, const std::string& tag) {
  TagList& list = *object->tagged_;
  // Objects are new when they are tagged, mostly: look from the back.
  auto at = std::find(list.objects.rbegin(), list.objects.rend(), object);
  if (at != list.objects.rend()) {
    auto index = list.objects.size() - 1 - static_cast<size_t>(at - list.objects.rbegin());
    list.objects.erase(list.objects.begin() + static_cast<std::ptrdiff_t>(index));
    list.slots.erase(list.slots.begin() + static_cast<std::ptrdiff_t>(index));
  }
  FileUnderTag(object, tag);
  object->tagged_->objects.push_back(object);
  object->tagged_->slots.push_back(object->Handle().index);
}

void Scene::MarkDestroyed(GameObject* object) {
  if (!object || object->destroyed_) return;
  object->destroyed_ = true;
  slotFlags_[object->Handle().index] |= kMarked;
  anyDestroyed_ = true;
  for (GameObject* child : object->transform.Children()) MarkDestroyed(child);
}

void Scene::Destroy(GameObject* object) {
  MarkDestroyed(object);
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds <= 0) {
    MarkDestroyed(object);
    return;
  }
  delayed_.push_back({Ref<GameObject>(object), engine_.time.time + delaySeconds});
}

void Scene::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->transform.Parent()) root = root->transform.Parent();
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->persistent_ = true;
    for (GameObject* c : o->transform.Children()) stack.push_back(c);
  }
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return nullptr;
  for (GameObject* o : it->second.objects) {
    if (o->ActiveInHierarchy()) return o;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return out;
  for (GameObject* o : it->second.objects) {
    if (o->ActiveInHierarchy()) out.push_back(o);
  }
  return out;
}

size_t Scene::CountWithTag(const std::string& tag) const {
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return 0;
  const auto& objects = it->second.objects;
  return std::count_if(objects.begin(), objects.end(),
                       [](GameObject* o) { return o->ActiveInHierarchy() && !o->IsDestroyed(); });
}

GameObject* Scene::Find(const std::string& name) const {
  for (auto& o : objects_) {
    if (o->name == name && o->ActiveInHierarchy()) return o.get();
  }
  return nullptr;
}

void Scene::StartPending() {
  const bool woke = dormantTried_ != wakes_;
  if (unstarted_.empty() && (!woke || dormant_.empty())) return;
  // Start may create components; they wait for the next frame's pass.
  std::vector<Component*>& batch = startBatch_;
  batch.clear();
  if (woke) {
    // The set-aside ones were there first.
    batch.swap(dormant_);
    dormantOwners_.clear();
    batch.insert(batch.end(), unstarted_.begin(), unstarted_.end());
    unstarted_.clear();
    dormantTried_ = wakes_;
  } else {
    batch.swap(unstarted_);
  }
  for (size_t i = 0, n = batch.size(); i < n; ++i) {
    // A crowd of new bullets: ask for the components and objects a few places on.
    if (i + 8 < n && batch[i + 8]) AskFor(batch[i + 8], kComponentLines);
    if (i + 4 < n && batch[i + 4]) AskFor(&batch[i + 4]->gameObject(), kObjectHeadLines);
    Component* c = batch[i];
    if (!c) continue;
    if (c->awoken_ && !c->gameObject().IsDestroyed() && c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    } else {
      dormant_.push_back(c);
      dormantOwners_.push_back(c->gameObject().Handle().index);
    }
  }
  batch.clear();
}

void Scene::FindLive() {
  live_.clear();
  for (size_t i = 0, n = updating_.size(); i < n; ++i) {
    if (i + 16 < n) AskFor(updating_[i + 16], kComponentLines);
    if (updating_[i]->IsActiveAndEnabled()) live_.push_back(static_cast<uint32_t>(i));
  }
  liveWakes_ = wakes_;
}

void Scene::UpdateAll() {
  if (liveWakes_ != wakes_) FindLive();
  // Those registered during the pass wait for the next frame, as they have not started.
  const size_t count = updating_.size();
  const uint64_t wakes = wakes_;
  const size_t liveCount = live_.size();
  for (size_t k = 0; k < liveCount; ++k) {
    const size_t i = live_[k];
    if (i >= count) break;
    // Components and their objects lie all over memory, in no order a prefetcher could
    // guess: ask early for those a few places on, two lines of each (a bullet's flight reads
    // its whole component and its object's header with the transform).
    if (k + 32 < liveCount && live_[k + 32] < count)
      AskFor(updating_[live_[k + 32]], kComponentLines);
    if (k + 16 < liveCount && live_[k + 16] < count)
      AskFor(&updating_[live_[k + 16]]->gameObject(), kObjectHeadLines);
    Component* c = updating_[i];
    if (c->started_ && c->IsActiveAndEnabled()) c->Update();
    if (wakes_ != wakes) {
      // Something woke during the pass: the rest of it looks at every component after this
      // one, as a woken one may lie anywhere among them.
      for (size_t j = i + 1; j < count; ++j) {
        Component* d = updating_[j];
        if (d->started_ && d->IsActiveAndEnabled()) d->Update();
      }
      liveWakes_ = ~uint64_t{0};
      return;
    }
  }
}

void Scene::ProcessDelayedDestroys() {
  if (delayed_.empty()) return;
  double now = engine_.time.time;
  for (auto& d : delayed_) {
    if (d.at <= now + 1e-9) {
      if (GameObject* o = d.object.Get()) MarkDestroyed(o);
      d.at = -1;
    }
  }
  delayed_.erase(
      std::remove_if(delayed_.begin(), delayed_.end(),
                     [](const DelayedDestroy& d) { return d.at < 0 || !d.object.Alive(); }),
      delayed_.end());
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more objects; those go in the same flush, in a round of their own.
  for (int round = 0; anyDestroyed_ && round < 16; ++round) {
    anyDestroyed_ = false;
    // This round's objects: those marked so far, in creation order.
    std::vector<GameObject*> doomed;
    for (size_t i = 0, n = objects_.size(); i < n; ++i) {
      uint8_t& flags = slotFlags_[objectSlots_[i]];
      if (!(flags & kMarked)) continue;
      flags |= kGoing;
      doomed.push_back(objects_[i].get());
    }
    for (size_t i = 0, n = doomed.size(); i < n; ++i) {
      // Thousands of bullets may go in one frame, each read here for the first time in a
      // while: ask for the objects a few places on, then their component lists, then the
      // components, each once the one before has come in.
      if (i + 12 < n) AskFor(doomed[i + 12], kObjectLines);
      if (i + 8 < n) __builtin_prefetch(doomed[i + 8]->components_.data());
      if (i + 4 < n) {
        for (const auto& c : doomed[i + 4]->components_) AskFor(c.get(), kComponentLines);
      }
      GameObject* o = doomed[i];
      for (auto& c : o->components_) {
        if (c->awoken_) {
          if (c->IsActiveAndEnabled()) c->OnDisable();
          c->OnDestroy();
        }
      }
    }
    for (GameObject* o : doomed) {
      for (auto& c : o->components_) {
        routines_.StopAll(c->Handle());
        routines_.CancelInvoke(c->Handle());
      }
      if (GameObject* parent = o->transform.Parent();
          parent && !(slotFlags_[parent->Handle().index] & kGoing)) {
        parent->transform.RemoveChild(o);
      }
    }
    auto goingSlot = [this](uint32_t slot) { return (slotFlags_[slot] & kGoing) != 0; };
    auto goingComponent = [&](const Component* c) {
      return goingSlot(c->gameObject().Handle().index);
    };
    auto askComponent = [](const Component* c) { __builtin_prefetch(c); };
    // One pass over each tag list that lost objects: thousands of bullets may go in one frame.
    std::vector<TagList*> touched;
    for (GameObject* o : doomed) {
      TagList* tagged = o->tagged_;
      if (std::find(touched.begin(), touched.end(), tagged) == touched.end())
        touched.push_back(tagged);
    }
    for (TagList* tagged : touched) SweepBySlot(tagged->objects, tagged->slots, goingSlot);
    SweepBySlot(components_, componentOwners_, goingSlot);
    if (liveWakes_ == wakes_) {
      // The live places move down with the components that stay.
      liveRemap_.resize(updating_.size());
      uint32_t kept = 0;
      for (size_t i = 0, n = updating_.size(); i < n; ++i) {
        liveRemap_[i] = goingSlot(updatingOwners_[i]) ? ~uint32_t{0} : kept++;
      }
      size_t out = 0;
      for (uint32_t place : live_) {
        if (place < liveRemap_.size() && liveRemap_[place] != ~uint32_t{0})
          live_[out++] = liveRemap_[place];
      }
      live_.resize(out);
    }
    SweepBySlot(updating_, updatingOwners_, goingSlot);
    Sweep(unstarted_, goingComponent, askComponent);
    SweepBySlot(dormant_, dormantOwners_, goingSlot);
    Sweep(pendingAwake_, goingComponent, askComponent);
    // This round's objects go, first to last.
    // They go in the order doomed lists them: ask for those a few places on, as above.
    size_t gone = 0;
    SweepBySlot(objects_, objectSlots_, [&](uint32_t slot) {
      if (!(slotFlags_[slot] & kGoing)) return false;
      slotFlags_[slot] = 0;
      const size_t n = doomed.size();
      if (gone + 8 < n) AskFor(doomed[gone + 8], kObjectLines);
      if (gone + 4 < n) {
        for (const auto& c : doomed[gone + 4]->components_) AskFor(c.get(), kComponentLines);
      }
      ++gone;
      return true;
    });
  }
}

void Scene::DestroyNonPersistent() {
  for (auto& o : objects_) {
    if (!o->persistent_) MarkDestroyed(o.get());
  }
  FlushDestroyed();
}

}  // namespace sv
