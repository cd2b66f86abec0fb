#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace sv {

class Component;
class EngineCore;
class GameObject;
class Scene;

// The objects of a scene that share one tag, in creation order, and beside them their handle
// slots: the end-of-frame flush drops the destroyed ones by slot, without visiting each of
// ten thousand bullets that stay.
struct TagList {
  std::vector<GameObject*> objects;
  std::vector<uint32_t> slots;
};

namespace detail {
// `component`, whose dynamic kind is `kind`, as a T, or null. Whether a kind of component is
// a T is worked out once per kind: a dynamic_cast that fails walks the class tree every time,
// and the game asks the same questions of the same kinds every frame. Kinds are told apart
// by their type_info's address; should one kind ever have two, each gets its own (equally
// right) entry.
template <class T, class C>
T* AsKind(C* component, const std::type_info& kind) {
  static std::vector<std::pair<const std::type_info*, bool>> known;
  for (const auto& [seen, isT] : known) {
    if (seen != &kind) continue;
    if (!isT) return nullptr;
    if constexpr (std::is_base_of_v<C, T>) {
      return static_cast<T*>(component);
    } else {
      return dynamic_cast<T*>(component);
    }
  }
  T* t = dynamic_cast<T*>(component);
  known.emplace_back(&kind, t != nullptr);
  return t;
}

// `component` as a T, or null.
template <class T, class C>
T* As(C* component) {
  return AsKind<T>(component, typeid(*component));
}

// A small number for each kind of component, handed out as kinds are first added.
uint16_t NewKindNumber();
template <class T>
uint16_t KindNumberOf() {
  static const uint16_t number = NewKindNumber();
  return number;
}

// The same as AsKind for a component whose kind has the number `kind`: a look in a table.
template <class T, class C>
T* AsKindNumber(C* component, uint16_t kind) {
  static std::vector<int8_t> known;  // per kind number: -1 not asked yet, 0 no, 1 yes
  if (kind < known.size() && known[kind] >= 0) {
    if (!known[kind]) return nullptr;
    if constexpr (std::is_base_of_v<C, T>) {
      return static_cast<T*>(component);
    } else {
      return dynamic_cast<T*>(component);
    }
  }
  T* t = dynamic_cast<T*>(component);
  if (known.size() <= kind) known.resize(kind + 1u, -1);
  known[kind] = t != nullptr;
  return t;
}
}  // namespace detail

// A scene object: name, tag, physics layer, active flag, transform and components.
// Created only by the scene (Scene::Create or Scene::Spawn).
class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  // What every frame reads (layer, flags, the scene and engine that components reach through
  // the object, transform) comes first, in the object's first bytes: a bullet's update and
  // its collider's reading then touch the fewest cache lines.
  int layer = 0;

 private:
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  Scene& scene_;
  EngineCore& engine_;  // the scene's, kept here: components ask for it all the time

 public:
  Transform transform{*this};

  static constexpr const char* kUntagged = "Untagged";
  const std::string& Tag() const { return *tag_; }
  void SetTag(const std::string& tag);
  bool CompareTag(std::string_view tag) const { return *tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor active; kept up to date by SetActive and re-parenting.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Marked for destruction at the end of this frame.
  bool IsDestroyed() const { return destroyed_; }
  bool IsPersistent() const { return persistent_; }

  Scene& scene() const { return scene_; }
  EngineCore& engine() const { return engine_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), detail::KindNumberOf<T>());
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
      Component* c = components_[i].get();
      T* t = i < kKindsKept ? detail::AsKindNumber<T>(c, kinds_[i]) : detail::As<T>(c);
      if (t) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (auto* t = detail::As<T>(c.get())) out.push_back(t);
    }
    return out;
  }

  // Searches this object and its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : transform.Children()) {
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* child : transform.Children())
      child->GetComponentsInChildren(out, includeInactive);
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->transform.Parent()) {
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  // Direct child by name, or a path "a/b/c" through children.
  GameObject* FindChild(const std::string& path) const;

  using ComponentList =
      std::vector<std::unique_ptr<Component>, small_blocks::Allocator<std::unique_ptr<Component>>>;
  const ComponentList& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component, uint16_t kind);
  void PropagateActive(bool wasActive);
  // Works out ActiveInHierarchy again for this object and, where it changed, its children.
  void RefreshActiveInHierarchy();

  // Next after the transform, what a hit on the object reads (its tag, which component is
  // what); the name, which no frame reads, comes last.
  // The tag, as the scene's index of tags holds it, and the index's list of objects with it.
  const std::string* tag_;
  ComponentList components_;
  // The kinds of the first few components, kept in the object itself: asking which
  // component is a T then reads no component but the one that is.
  static constexpr size_t kKindsKept = 4;
  uint16_t kinds_[kKindsKept] = {};
  TagList* tagged_;

 public:
  // What the interface keeps about the object for its walks over the screens every frame
  // (which of its components lay out, draw and take touches); it goes with the object.
  struct InterfaceNote {
    virtual ~InterfaceNote() = default;
  };
  mutable std::unique_ptr<InterfaceNote> interfaceNote;
  std::string name;
};

}  // namespace sv
