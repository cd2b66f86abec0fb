#include "game/scenes/templates/player_bullet.h"

#include "game/run/bullet_move.h"
#include "game/run/tags.h"

namespace sv::templates {

Template PlayerBullet(const PlayerBulletKind& kind) {
  return [kind](GameObject& root) {
    root.name = "PlayerBullet";
    root.SetTag(tags::kPlayerBullets);
    root.layer = kPlayerBulletLayer;
    auto* move = root.AddComponent<BulletMove>();
    move->maxSpeed = kind.maxSpeed;
    move->Damage = kind.Damage;
  };
}

}  // namespace sv::templates
