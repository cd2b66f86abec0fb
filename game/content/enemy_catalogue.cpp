/*
 * Looks up enemy, bullet and explosion kinds by exact name, scanning from the front, so the first
 * of two equal names wins and an unknown name gives null.
 */
#include "game/content/enemy_catalogue.h"

namespace sv {
namespace {
// The result points into `list`, so it must not outlive a change to that vector.
template <class T>
const T* FindByName(const std::vector<T>& list, const std::string& name) {
  for (const T& entry : list) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}
}  // namespace

const EnemyKind* EnemyCatalogue::FindEnemy(const std::string& name) const {
  return FindByName(enemies, name);
}
const EnemyBulletKind* EnemyCatalogue::FindBullet(const std::string& name) const {
  return FindByName(bullets, name);
}
const ExplosionKind* EnemyCatalogue::FindExplosion(const std::string& name) const {
  return FindByName(explosions, name);
}

}  // namespace sv
