/*
 * Holds at most one requested scene load until TakePending collects it; another LoadScene before
 * then replaces the name.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/log.h"

namespace sv {

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("scene \"" + name + "\" is not registered; load ignored");
    return false;
  }
  pending_ = name;
  hasPending_ = true;
  return true;
}

bool SceneManager::TakePending(std::string& name) {
  if (!hasPending_) return false;
  name = pending_;
  // Clearing the flag hands each request out once; pending_ keeps its old text.
  hasPending_ = false;
  return true;
}

const SceneManager::Builder* SceneManager::Find(const std::string& name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

}  // namespace sv
