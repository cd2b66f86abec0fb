/*
 * Prepares the enemies of a run and the displays that keep count of it. Enemy templates are
 * assembled from the content catalogue and handed to the spawner that the GameManager points at;
 * then the heads-up display is built and its labels are shared out between ExpLogic and
 * ScoreSystem. The scripts object's components and the tagged player must exist beforehand,
 * because they are looked up here, and a missing component skips its share of the wiring.
 */
#include "game/scenes/enemies_and_records.h"

#include <map>
#include <string>

#include "engine/frame/engine.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/names/tags.h"
#include "game/presentation/hud_fade.h"
#include "game/presentation/level_up_flash.h"
#include "game/presentation/progress_bar_ui.h"
#include "game/run/enemy_spawner.h"
#include "game/run/exp_logic.h"
#include "game/run/game_manager.h"
#include "game/run/menu_logic.h"
#include "game/run/score_system.h"
#include "game/scenes/run_hud.h"
#include "game/scenes/screens/level_up_screen.h"
#include "game/scenes/templates/drop_orb.h"
#include "game/scenes/templates/enemy.h"
#include "game/scenes/templates/enemy_bullet.h"
#include "game/scenes/templates/enemy_layers.h"
#include "game/scenes/templates/explosion.h"

namespace sv {
namespace {

// Works from the inside out: orbs, explosions and bullets become templates first, the latter two
// in maps keyed by name, and each enemy kind then picks its parts from them. The result follows
// the spawner's own list of names, so that list decides order and repeats: a name listed twice
// yields two entries.
std::vector<Template> EnemyTemplates(const GameContent& content) {
  const EnemyCatalogue& catalogue = content.enemies;
  const SpriteCatalogue& sprites = *content.sprites;
  Template coin = templates::DropOrb(enItemType::Coin, content.drops.coinOrb, sprites);
  Template exp = templates::DropOrb(enItemType::EXP, content.drops.expOrb, sprites);
  std::map<std::string, Template> explosions;
  for (const ExplosionKind& e : catalogue.explosions)
    explosions[e.name] = templates::Explosion(e, sprites);
  std::map<std::string, Template> bullets;
  for (const EnemyBulletKind& b : catalogue.bullets)
    bullets[b.name] = templates::EnemyBullet(b, sprites);

  std::map<std::string, Template> enemies;
  for (const EnemyKind& kind : catalogue.enemies) {
    templates::EnemyPrefabs prefabs;
    prefabs.coinsPrefab = coin;
    prefabs.expPrefab = exp;
    // A kind with an empty bullet name keeps the default BulletPrefab.
    if (!kind.bullet.empty()) prefabs.BulletPrefab = bullets[kind.bullet];
    // Names must match exactly: operator[] on a map adds an empty Template for a name it does not
    // hold, so a misspelt explosion gives an empty prefab and no error.
    prefabs.ExplosionPrefab = explosions[kind.explosion];
    // Item drops come out of the explosions map too, so an item named by an enemy has to be listed
    // among the catalogue's explosions.
    for (const std::string& item : kind.itemDrops) prefabs.itemDrops.push_back(explosions[item]);
    enemies[kind.name] = templates::Enemy(kind, std::move(prefabs), sprites);
  }
  std::vector<Template> list;
  for (const std::string& name : catalogue.spawner.Enemies) list.push_back(enemies[name]);
  return list;
}

}  // namespace

void AddEnemiesDropsAndRecords(Scene& scene, const GameContent& content, GameObject& scripts) {
  // Orbs ignore each other, the enemies and the bullets they fly past; only the ship collects
  // them.
  PhysicsWorld& physics = scene.Part<PhysicsWorld>();
  physics.IgnoreLayerCollision(templates::kDropLayer, templates::kDropLayer);
  physics.IgnoreLayerCollision(templates::kDropLayer, templates::kEnemyLayer);
  physics.IgnoreLayerCollision(templates::kDropLayer, templates::kEnemyBulletLayer);

  auto* gameManager = scripts.GetComponent<GameManager>();
  if (EnemySpawner* spawner = gameManager ? gameManager->enemySpawner.Get() : nullptr) {
    const EnemySpawnerSettings& settings = content.enemies.spawner;
    spawner->Enemies = EnemyTemplates(content);
    spawner->maxSpawnRateInSeconds = settings.maxSpawnRateInSeconds;
    spawner->SpawnRateIncreaseMultiplier = settings.SpawnRateIncreaseMultiplier;
    GameObject* spawnArea = scene.Create("SpawnArea", &spawner->gameObject());
    spawnArea->SetActive(false);
    spawner->Spawner = spawnArea;
  }

  RunHud hud = BuildRunHud(scene, *content.sprites);
  if (auto* menu = scripts.GetComponent<MenuLogic>()) hud.fade->hiddenWhileShown = menu->MenuCanvas;
  // Found by tag, so the ship must already be in the scene at this point.
  hud.fade->ship = scene.FindWithTag(tags::kPlayer);
  if (auto* exp = scripts.GetComponent<ExpLogic>()) {
    exp->Level = content.drops.experience.Level;
    exp->levelUpRate = content.drops.experience.levelUpRate;
    exp->InGameExpBar = hud.expBar;
    exp->LevelText = hud.levelText;
    exp->levelUpFlash = BuildLevelUpScreen(scene);
  }

  auto* score = scripts.AddComponent<ScoreSystem>();
  score->HighScoreText = hud.highScoreText;
  score->ScoreText = hud.scoreText;
  score->MoneyText = hud.moneyText;
  score->CashText = hud.cashText;
  // The end-of-run labels go on the canvas the GameManager holds, so gameoverCanvas must be
  // assigned before this call. Without a GameManager the score system gets just its in-run labels.
  if (gameManager) {
    score->GameOverCanvas = gameManager->gameoverCanvas;
    GameOverRecords records = BuildGameOverRecords(scene, gameManager->gameoverCanvas.Get());
    score->GameOverHighScoreText = records.highScoreText;
    score->GameOverScoreText = records.scoreText;
  }
}

}  // namespace sv
