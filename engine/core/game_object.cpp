/*
 * Maintains an object's active state, finds children by path and takes in components. activeSelf_
 * is the object's own switch, while activeInHierarchy_ caches whether the parent is active too.
 * SetActive first refreshes that cache down the subtree and then lets PropagateActive run the
 * hooks, so the order of the two steps matters.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace sv {

GameObject::GameObject(Scene& scene, std::string name_)
    : scene_(scene), engine_(scene.engine()), name(std::move(name_)) {
  scene.FileUnderTag(this, kUntagged);
  components_.reserve(4);  // most objects have a few: one allocation instead of three
}

GameObject::~GameObject() = default;

namespace detail {
uint16_t NewKindNumber() {
  static uint16_t next = 0;
  return next++;
}
}  // namespace detail

void GameObject::SetTag(const std::string& tag) {
  if (tag == *tag_) return;
  scene_.Retag(this, tag);
}

void GameObject::RefreshActiveInHierarchy() {
  const GameObject* parent = transform.Parent();
  bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
  // Children depend only on this value and their own switches, so when it stays the same the
  // subtree needs no visit.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) scene_.NoteWoken();
  for (GameObject* child : transform.Children()) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool was = ActiveInHierarchy();
  activeSelf_ = active;
  // The whole subtree is up to date before any OnEnable or OnDisable runs.
  RefreshActiveInHierarchy();
  PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
  bool now = ActiveInHierarchy();
  // Switching on an object under an inactive parent ends here, without any hook.
  if (now == wasActive) return;
  for (auto& c : components_) {
    if (!c->awoken_ || !c->enabled_) continue;
    if (now) {
      c->OnEnable();
    } else {
      c->OnDisable();
    }
  }
  for (GameObject* child : transform.Children()) {
    // A child switched off itself was inactive before and still is. The others had the same state
    // as this object, so wasActive holds for them too.
    if (child->activeSelf_) child->PropagateActive(wasActive);
  }
}

GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* at = this;
  size_t begin = 0;
  // "Body/Arm" takes the first child named "Body", then its first child "Arm", without trying a
  // second "Body". An empty part matches only a child with an empty name.
  while (at && begin <= path.size()) {
    size_t end = path.find('/', begin);
    std::string part =
        path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    GameObject* next = nullptr;
    for (GameObject* child : at->transform.Children()) {
      if (child->name == part) {
        next = child;
        break;
      }
    }
    if (end == std::string::npos) return next;
    at = next;
    begin = end + 1;
  }
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint16_t kind) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  // kinds_ shares its index with components_, so the size is read before the push; kinds past
  // kKindsKept are not recorded.
  if (components_.size() < kKindsKept) kinds_[components_.size()] = kind;
  components_.push_back(std::move(component));
  scene_.Register(raw);
}

}  // namespace sv
