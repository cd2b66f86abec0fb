#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/vec2.h"
#include "game/content/card.h"

namespace sv {

class Animator;
class Text;

// Keeps track of the powerups running in this run: which cards are in use (so they are not
// offered again), one indicator per running powerup with its icon and seconds left, and the
// banner that names a powerup as it begins. Lives on the scripts object.
class PowerupManager : public Component {
 public:
  Ref<GameObject> powerupIndicatorsParent;  // the interface column that holds the indicators
  Template indicatorPrefab;                 // carries a PowerupIndicator
  Ref<Text> powerupNameText;                // the banner, with an animator
  Vec2 startPosition{0, 0};                 // anchored position of the first indicator
  float offset = -96;                       // step from one indicator to the next

  // Per catalogue position: the card's powerup is running.
  std::vector<bool> powerupsInUse;
  std::vector<Ref<GameObject>> powerupIndicatorsList;

  void Awake() override;
  void Start() override;

  // A powerup's effect begins; `_duration` 0 shows an indicator without a countdown.
  void PowerupActivated(int _id, float _duration);
  void PowerupDeactivated(int _id);
  // The bought cards whose powerup is not running now, in catalogue order.
  std::vector<Card> GetSpawnableCards() const;
  bool IsPowerupInUse(int _id) const;
  // Counts a powerup that began in the run's figures; PowerupActivated does it too, so only a
  // powerup that shows no indicator (the nuke) calls it itself.
  void NotePowerupBegun(int _id);

 private:
  void LayOut();
  Ref<Animator> powerupNameTextAnim_;
};

}  // namespace sv
