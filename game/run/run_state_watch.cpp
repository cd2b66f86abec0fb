/*
 * Names the state of the run by asking the parts of the scene in a fixed order, where the first
 * match wins. The queries go through Refresh first, which searches the scene only when the scripts
 * object it holds has gone.
 */
#include "game/run/run_state_watch.h"

#include "engine/frame/engine.h"
#include "game/flow/tutorial_gates.h"
#include "game/names/tags.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/post_run_screens.h"
#include "game/progression/ranking_up_ui.h"
#include "game/progression/rankup_system.h"
#include "game/run/game_manager.h"
#include "game/run/game_over_logic.h"
#include "game/run/player_death.h"

namespace sv {

bool RunStateWatch::Refresh() {
  // The parts are looked up together with the scripts object, so a component added to it later is
  // not noticed while that object lives.
  if (scripts_.Alive()) return true;
  GameObject* scripts = engine_.scene().FindWithTag(tags::kScripts);
  scripts_ = scripts;
  if (!scripts) return false;
  manager_ = scripts->GetComponent<GameManager>();
  tutorial_ = scripts->GetComponent<TutorialGates>();
  death_ = scripts->GetComponent<PlayerDeath>();
  gameOver_ = scripts->GetComponent<GameOverLogic>();
  PostRunScreens screens = PostRunScreens::Find(engine_);
  rank_ = screens.rank;
  rankUp_ = screens.rankUp;
  offer_ = screens.offer;
  return true;
}

std::string_view RunStateWatch::Name() {
  if (!Refresh()) return "none";
  GameManager* manager = manager_.Get();
  // The order decides when several states hold at once: with bIsPlaying set while the revive offer
  // is up, the answer is "revive" and not "playing".
  if (manager && manager->GameOverShown()) return kGameOver;
  if (PostRunScreens{rank_.Get(), rankUp_.Get(), offer_.Get()}.AnyShown()) return "rank";
  if (PlayerDeath* death = death_.Get(); death && death->ReviveShown()) return "revive";
  if (manager && manager->bIsPlaying) return "playing";
  if (TutorialGates* tutorial = tutorial_.Get(); tutorial && tutorial->isTutorialActive)
    return "tutorial";
  return "menu";
}

GameOverLogic* RunStateWatch::GameOver() {
  return Refresh() ? gameOver_.Get() : nullptr;
}

}  // namespace sv
