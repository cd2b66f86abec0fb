#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/small_blocks.h"

namespace sv {

// Identifies one live engine object (game object or component). The generation changes
// whenever a slot is reused, so an id kept across frames never names a newcomer.
struct HandleId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation
  constexpr bool operator==(const HandleId&) const = default;
};

// The table of live objects. Objects come and go on the frame's thread only (the physics
// workers read colliders, never the table), so the table is plain.
class HandleTable {
 public:
  static HandleId Acquire();
  static void Release(HandleId id);
  // Asked for every Ref on every use: kept in the header.
  static bool IsLive(HandleId id) {
    return id.generation != 0 && id.index < liveGeneration_.size() &&
           liveGeneration_[id.index] == id.generation;
  }
  static size_t LiveCount();

 private:
  // Per slot: the generation of the object living in it, or 0 while it is free.
  static inline std::vector<uint32_t> liveGeneration_;
};

// Base of everything a Ref<T> can point at.
class Object {
 public:
  Object() : handle_(HandleTable::Acquire()) {}
  virtual ~Object() { HandleTable::Release(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Game objects and components come and go by the thousand (bullets): their memory is
  // reused from the small-block lists. With the virtual destructor, `bytes` is the size of
  // the whole most-derived object.
  static void* operator new(std::size_t bytes) { return small_blocks::Allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) { small_blocks::Free(block, bytes); }

  HandleId Handle() const { return handle_; }

 private:
  HandleId handle_;
};

// A generation-checked reference to a game object or component. Keep these across frames,
// never raw pointers: "the object exists" is Alive().
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) id_ = static_cast<const Object*>(object)->Handle();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  bool Alive() const { return ptr_ != nullptr && HandleTable::IsLive(id_); }
  T* Get() const { return Alive() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Alive(); }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  HandleId id_;
};

}  // namespace sv
