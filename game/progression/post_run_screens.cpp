/*
 * Collects the post-run screens from the running scene with one pass over its components, then
 * answers whether each is visible. A screen the scene lacks stays null and counts as not shown.
 */
#include "game/progression/post_run_screens.h"

#include "engine/frame/engine.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/ranking_up_ui.h"
#include "game/progression/rankup_system.h"

namespace sv {

namespace {
bool Shown(const Component* c) {
  return c && c->gameObject().ActiveInHierarchy();
}
}  // namespace

PostRunScreens PostRunScreens::Find(Engine& engine) {
  PostRunScreens found;
  for (Component* c : engine.scene().Components()) {
    if (c->gameObject().IsDestroyed()) continue;
    // The first match of each type wins, because a filled pointer is not searched for again.
    if (!found.rank) found.rank = dynamic_cast<RankupSystem*>(c);
    if (!found.rankUp) found.rankUp = dynamic_cast<RankingUpUI*>(c);
    if (!found.offer) found.offer = dynamic_cast<DoubleCoinsSystem*>(c);
  }
  return found;
}

bool PostRunScreens::RankShown() const {
  return Shown(rank);
}
bool PostRunScreens::RankUpShown() const {
  return Shown(rankUp);
}
bool PostRunScreens::OfferShown() const {
  return Shown(offer);
}

}  // namespace sv
