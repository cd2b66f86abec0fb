#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/vec2.h"

namespace sv {

class Component;
class EngineCore;
class RoutineHost;

// A template ("prefab"): builds an object tree from data onto a fresh root object that
// Spawn has already placed.
using Template = std::function<void(GameObject& root)>;

// All live scene objects, the persistent ones included, in creation order.
class Scene {
 public:
  Scene(EngineCore& engine, RoutineHost& routines);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  GameObject* Spawn(const Template& build, Vec2 position, float rotation = 0,
                    GameObject* parent = nullptr);

  // Marks the object and its children; they go away in the end-of-frame flush.
  void Destroy(GameObject* object);
  void Destroy(GameObject* object, float delaySeconds);
  // Keeps a root object and its children across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  // Calls visit(GameObject&) for each object FindGameObjectsWithTag would list, in its order,
  // without making the list. The visit must neither create nor destroy objects.
  template <class Visit>
  void ForEachWithTag(const std::string& tag, Visit&& visit) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return;
    for (GameObject* o : it->second.objects) {
      if (o->ActiveInHierarchy()) visit(*o);
    }
  }
  size_t CountWithTag(const std::string& tag) const;
  GameObject* Find(const std::string& name) const;
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : components_) {
      if (auto* t = detail::As<T>(c); t && c->gameObject().ActiveInHierarchy()) return t;
    }
    return nullptr;
  }

  // While a build scope is open, Awake waits until the outermost scope closes, so a
  // template's components see each other's wiring in Awake.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene) : scene_(scene) { scene_.BeginBuild(); }
    ~BuildScope() { scene_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };
  void BeginBuild();
  void EndBuild();

  // The frame's steps (Engine::Frame calls these).
  void StartPending();
  void UpdateAll();
  void ProcessDelayedDestroys();
  void FlushDestroyed();
  void DestroyNonPersistent();
  // Something became active or enabled: components set aside because they were inactive may
  // start or update again. (Objects and components call this; nothing else needs to.)
  void NoteWoken() { ++wakes_; }

  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  const std::vector<Component*>& Components() const { return components_; }
  EngineCore& engine() const { return engine_; }
  RoutineHost& routines() const { return routines_; }

  // The engine's parts above the scene (input, camera, physics world, scheduler) are made
  // known here by the engine object, so the objects in the scene reach them through it.
  template <class T>
  void Provide(T& part) {
    parts_.push_back({&kPartKey<T>, &part});
  }
  // The part of kind T; the engine object provides every part before the first object.
  template <class T>
  T& Part() const {
    for (const ProvidedPart& p : parts_)
      if (p.key == &kPartKey<T>) return *static_cast<T*>(p.part);
    MissingPart();
  }

 private:
  friend class GameObject;
  void Register(Component* component);
  void Awaken(Component* component);
  void Retag(GameObject* object, const std::string& tag);
  // Points the object at its tag's entry of the index; it joins the entry's list in Create.
  void FileUnderTag(GameObject* object, const std::string& tag);
  void MarkDestroyed(GameObject* object);

  struct ProvidedPart {
    const void* key;
    void* part;
  };
  template <class T>
  static inline const char kPartKey = 0;  // its address tells one kind of part from another
  [[noreturn]] static void MissingPart();

  EngineCore& engine_;
  RoutineHost& routines_;
  std::vector<ProvidedPart> parts_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> updating_;  // those of components_ that have an Update
  // Beside objects_, components_ and updating_: the handle slot of each object (of each
  // component's object), so a flush finds what goes without visiting every object.
  std::vector<uint32_t> objectSlots_;
  std::vector<uint32_t> componentOwners_;
  std::vector<uint32_t> updatingOwners_;
  // Per object handle slot: marked for destruction, and going in the current round.
  static constexpr uint8_t kMarked = 1, kGoing = 2;
  std::vector<uint8_t> slotFlags_;
  std::vector<Component*> unstarted_;
  // Components that could not start when last tried (inactive, disabled or not yet awake):
  // tried again only after something woke. The game keeps many screens built and hidden;
  // trying all of their components every frame was a tenth of a headless frame.
  std::vector<Component*> dormant_;
  std::vector<uint32_t> dormantOwners_;  // beside dormant_: each one's object's handle slot
  std::vector<Component*> startBatch_;   // kept for its room
  uint64_t wakes_ = 0;                   // NoteWoken calls so far
  uint64_t dormantTried_ = 0;            // wakes_ when dormant_ was last tried
  // Places in updating_ of the components that may update: every active and enabled one
  // (and any registered since), in updating_'s order. Worked out again after a wake.
  std::vector<uint32_t> live_;
  std::vector<uint32_t> liveRemap_;    // kept for its room
  uint64_t liveWakes_ = ~uint64_t{0};  // wakes_ when live_ was worked out; ~0: not valid
  void FindLive();
  std::vector<Component*> pendingAwake_;
  std::unordered_map<std::string, TagList> tagIndex_;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double at;
  };
  std::vector<DelayedDestroy> delayed_;
  int buildDepth_ = 0;
  bool awakening_ = false;
  bool anyDestroyed_ = false;
};

}  // namespace sv
