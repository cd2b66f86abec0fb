/*
 * Records running powerups twice: a flag per card id, which decides what may spawn, and a list of
 * indicators, which decides what is drawn. PowerupActivated sets the flag, counts the powerup,
 * spawns the indicator and starts the banner; PowerupDeactivated clears the flag and removes the
 * indicator. A powerup that activates must also deactivate, or its card stays out of
 * GetSpawnableCards.
 */
#include "game/powerups/powerup_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/render/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/powerups/powerup_indicator.h"
#include "game/powerups/powerup_list.h"
#include "game/run/run_stats.h"

namespace sv {

void PowerupManager::Awake() {
  if (const PowerupList* list = PowerupList::Instance())
    powerupsInUse.assign(list->GetPowerups().size(), false);
}

void PowerupManager::Start() {
  if (Text* banner = powerupNameText.Get()) {
    // The animator has to sit on the same object as the banner's text.
    powerupNameTextAnim_ = banner->GetComponent<Animator>();
  }
}

void PowerupManager::PowerupActivated(int _id, float _duration) {
  if (_id < 0) return;
  // Grows the flags for an id past the end, for example when Awake found no catalogue: id 12 with
  // ten flags makes thirteen, the new ones false.
  if (static_cast<size_t>(_id) >= powerupsInUse.size()) powerupsInUse.resize(_id + 1, false);
  powerupsInUse[static_cast<size_t>(_id)] = true;

  std::string name;
  if (const PowerupList* list = PowerupList::Instance()) name = list->GetPowerup(_id).name;
  NotePowerupBegun(_id);

  GameObject* indicator = nullptr;
  if (GameObject* parent = powerupIndicatorsParent.Get(); parent && indicatorPrefab) {
    indicator = scene().Spawn(indicatorPrefab, {}, 0, parent);
  }
  if (Text* banner = powerupNameText.Get()) {
    std::string upper = name;
    // Goes through unsigned char because toupper is undefined for a negative char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    banner->text = upper;
    if (Animator* anim = powerupNameTextAnim_.Get()) anim->SetTrigger("Activate");
  }
  // Without a parent column or a prefab there is nothing to lay out, but the flag, the count and
  // the banner are already done.
  if (!indicator) return;
  if (auto* shown = indicator->GetComponent<PowerupIndicator>()) shown->Init(_id, _duration);
  powerupIndicatorsList.push_back(indicator);
  LayOut();
}

void PowerupManager::PowerupDeactivated(int _id) {
  if (_id >= 0 && static_cast<size_t>(_id) < powerupsInUse.size())
    powerupsInUse[static_cast<size_t>(_id)] = false;
  // Finds the oldest indicator with this id. A ref whose object is gone gives null and is passed
  // over.
  auto found = std::find_if(powerupIndicatorsList.begin(), powerupIndicatorsList.end(),
                            [_id](const Ref<GameObject>& ref) {
                              GameObject* object = ref.Get();
                              auto* shown =
                                  object ? object->GetComponent<PowerupIndicator>() : nullptr;
                              return shown && shown->ID == _id;
                            });
  if (found == powerupIndicatorsList.end()) return;
  if (GameObject* object = found->Get()) scene().Destroy(object);
  // Taken out by hand, so LayOut closes the gap at once and need not rely on the ref being dead
  // already.
  powerupIndicatorsList.erase(found);
  LayOut();
}

std::vector<Card> PowerupManager::GetSpawnableCards() const {
  std::vector<Card> spawnable;
  const PowerupList* list = PowerupList::Instance();
  if (!list) return spawnable;
  for (Card& card : list->GetBoughtPowerups()) {
    if (!IsPowerupInUse(card.id)) spawnable.push_back(std::move(card));
  }
  return spawnable;
}

void PowerupManager::NotePowerupBegun(int _id) {
  const PowerupList* list = PowerupList::Instance();
  auto* stats = GetComponent<RunStats>();
  // The stats must be on the manager's own object; without them or the catalogue nothing is
  // counted. Figures are kept by card name.
  if (list && stats) ++stats->powerupsBegun[list->GetPowerup(_id).name];
}

bool PowerupManager::IsPowerupInUse(int _id) const {
  // An id outside the flags counts as not in use.
  return _id >= 0 && static_cast<size_t>(_id) < powerupsInUse.size() &&
         powerupsInUse[static_cast<size_t>(_id)];
}

void PowerupManager::LayOut() {
  // Indicators destroyed with the interface (a scene load) drop out of the column.
  std::erase_if(powerupIndicatorsList, [](const Ref<GameObject>& ref) { return !ref.Alive(); });
  for (size_t i = 0; i < powerupIndicatorsList.size(); ++i) {
    GameObject* object = powerupIndicatorsList[i].Get();
    // The sweep above left only live refs, so the object needs no null check.
    if (auto* rect = object->GetComponent<RectTransform>()) {
      // With the start at 0 and an offset of -96, the third indicator (i = 2) sits at y = -192.
      rect->anchoredPosition = {startPosition.x, startPosition.y + static_cast<float>(i) * offset};
    }
  }
}

}  // namespace sv
