/*
 * Puts together the scene in which the menu and the run live side by side. Bare objects come
 * first: canvases, spawners and the scripts object with its components. Their references to each
 * other are filled in next, and then the builders add the ship, displays and screens. Builders
 * find their partners through GetComponent, scene.Find or the pointers passed to them, so the
 * order of the steps matters: an object has to exist, and often be wired, before the step that
 * looks it up.
 */
#include "game/scenes/game_scene.h"

#include "engine/frame/engine.h"
#include "game/content/game_content.h"
#include "game/flow/level_loader.h"
#include "game/names/tags.h"
#include "game/powerups/item_spawning.h"
#include "game/powerups/powerup_list.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/rankup_system.h"
#include "game/run/enemy_spawner.h"
#include "game/run/exp_logic.h"
#include "game/run/game_manager.h"
#include "game/run/homing_targets.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/run_stats.h"
#include "game/scenes/backdrop_builder.h"
#include "game/scenes/click_sounds.h"
#include "game/scenes/enemies_and_records.h"
#include "game/scenes/persistent_services.h"
#include "game/scenes/player_ship.h"
#include "game/scenes/powerup_slots.h"
#include "game/scenes/powerups_in_run.h"
#include "game/scenes/screens/daily_reward_screen.h"
#include "game/scenes/screens/death_screens.h"
#include "game/scenes/screens/menu_screen.h"
#include "game/scenes/screens/pause_screen.h"
#include "game/scenes/screens/rank_screens.h"
#include "game/scenes/screens/settings_screen.h"
#include "game/scenes/screens/tutorial_screens.h"
#include "game/tutorials/tutorial_game.h"

namespace sv {

void BuildGameScene(Scene& scene, const GameContent& content) {
  const Tuning& tuning = content.tuning;
  CreatePersistentServices(scene, content);
  AddBackdrop(scene, content);

  GameObject* loaderObject = scene.Create("LevelLoader");
  auto* loader = loaderObject->AddComponent<LevelLoader>();
  loader->transitionTime = tuning.levelLoader.transitionTime;

  // Screens of the run.
  GameObject* menuCanvas = scene.Create("MenuCanvas");
  GameObject* settingsCanvas = scene.Create("SettingsCanvas");
  GameObject* gameOverCanvas = scene.Create("GameOverCanvas");
  // Starts hidden; the builders below still fill it in through the pointer.
  gameOverCanvas->SetActive(false);

  // Spawners and the double-coins offer.
  GameObject* enemySpawnerObject = scene.Create("EnemySpawner");
  auto* enemySpawner = enemySpawnerObject->AddComponent<EnemySpawner>();
  GameObject* itemSpawnerObject = scene.Create("ItemSpawner");
  auto* itemSpawner = itemSpawnerObject->AddComponent<ItemSpawning>();
  GameObject* doubleCoinsObject = scene.Create("DoubleCoins");
  auto* doubleCoins = doubleCoinsObject->AddComponent<DoubleCoinsSystem>();

  // The scripts object carries the run's components; they find each other as siblings.
  GameObject* scripts = scene.Create("Scripts");
  scripts->SetTag(tags::kScripts);
  // GameManager, MenuLogic, PlayerController and ExpLogic have to be on the object before the
  // builders below, which fetch them with GetComponent and leave out the wiring for one they do
  // not find.
  auto* gameManager = scripts->AddComponent<GameManager>();
  auto* menu = scripts->AddComponent<MenuLogic>();
  scripts->AddComponent<PlayerController>();
  scripts->AddComponent<ExpLogic>();
  auto* tutorial = scripts->AddComponent<Tutorial_Game>();
  scripts->AddComponent<RunStats>();
  scripts->AddComponent<HomingTargets>();

  // The player ship object, wired to the controller and the menu.
  GameObject* player = AddPlayerShip(scene, content, *scripts);

  // AddEnemiesDropsAndRecords reads enemySpawner and gameoverCanvas off the manager and MenuCanvas
  // off the menu, so these assignments must come before it.
  gameManager->enemySpawner = enemySpawner;
  gameManager->itemSpawner = itemSpawner;
  gameManager->gameoverCanvas = gameOverCanvas;
  gameManager->doubleCoinSystem = doubleCoins;
  menu->MenuCanvas = menuCanvas;
  menu->SettingsCanvas = settingsCanvas;
  // Looks the card list up at the time of the call instead of holding a pointer to it; with no
  // PowerupList instance the answer is an empty list.
  menu->cardLevelKeys = [] {
    const PowerupList* cards = PowerupList::Instance();
    return cards ? cards->LevelKeys() : std::vector<std::string>{};
  };

  // Creates the "RunHud" object that the death, pause and tutorial screens are given through
  // scene.Find below, so it has to run before them.
  AddEnemiesDropsAndRecords(scene, content, *scripts);
  // Relies on the ItemSpawning added to itemSpawnerObject above; without that component the
  // pickups would not be set up.
  AddPowerupsToRun(scene, content, *scripts, *itemSpawnerObject);
  AddPowerupSlots(scene, content, player);
  // Comes before the death screens, which are handed the object this RankupSystem sits on.
  RankupSystem* rank = BuildRankScreens(scene, *content.sprites, content.ranks,
                                        {gameOverCanvas, doubleCoins, tutorial});
  rank->startDelay = tuning.rankupSystem.startDelay;
  BuildDeathScreens(
      scene, content,
      {scripts, player, gameOverCanvas, &rank->gameObject(), scene.Find("RunHud"), doubleCoins});
  BuildPauseScreen(scene, content, scripts, scene.Find("RunHud"));
  BuildMenuScreen(scene, content, menuCanvas, menu);
  BuildSettingsScreen(scene, content, settingsCanvas, menu);
  BuildTutorialScreens(scene, content,
                       {tutorial, menuCanvas, gameOverCanvas, scene.Find("RunHud")});
  BuildDailyRewardScreen(scene, content);  // opens over the menu on the first load of a day
  BuildFadeScreen(scene, loader);
  AddClickSounds(scene);  // last: every button built above clicks
}

}  // namespace sv
