/*
 * Sets up the camera and builds the scenery behind the game from the content's settings: a
 * scrolling background, a starfield, planet spawners and an overlay spawner. Each helper creates
 * its objects, adds the component that does the work and copies the settings into it. Sprite names
 * are looked up here, so the components receive sprites and not names. The movement and spawning
 * are left to those components.
 */
#include "game/scenes/backdrop_builder.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/content/game_content.h"
#include "game/presentation/background_overlay_spawner.h"
#include "game/presentation/background_planet_spawner.h"
#include "game/presentation/scrolling_background.h"
#include "game/presentation/starfield.h"
#include "game/presentation/tiled_image.h"
#include "game/scenes/templates/backdrop_pieces.h"

namespace sv {

namespace {

constexpr const char* kContext = "backdrop";

void AddBackground(Scene& scene, const BackgroundSettings& settings,
                   const SpriteCatalogue& sprites) {
  GameObject* object = scene.Create("Background");
  auto* image = object->AddComponent<TiledImage>();
  image->sprite = sprites.Find(settings.sprite, kContext);
  image->sortingOrder = settings.sortingOrder;
  image->color = settings.color;
  object->AddComponent<ScrollingBackground>()->scrollSpeed = settings.scrollSpeed;
}

void AddStarfield(Scene& scene, const std::vector<StarLayerSettings>& layers,
                  const SpriteCatalogue& sprites) {
  // All layers share one Starfield and keep the order of the settings. An empty list still creates
  // the object, just without layers.
  auto* starfield = scene.Create("Starfield")->AddComponent<Starfield>();
  for (const StarLayerSettings& s : layers) {
    StarLayer layer;
    layer.sprite = sprites.Find(s.sprite, kContext);
    layer.count = s.count;
    layer.speed = s.speed;
    // The settings hold each range as a pair, with x as the minimum and y as the maximum: an alpha
    // of {0.2, 0.8} gives minAlpha 0.2 and maxAlpha 0.8.
    layer.minScale = s.scale.x;
    layer.maxScale = s.scale.y;
    layer.minAlpha = s.alpha.x;
    layer.maxAlpha = s.alpha.y;
    layer.twinkleDepth = s.twinkleDepth;
    layer.minTwinkleSpeed = s.twinkleSpeed.x;
    layer.maxTwinkleSpeed = s.twinkleSpeed.y;
    layer.tints = s.tints;
    layer.sortingOrder = s.sortingOrder;
    // The layer is built anew on each pass, so it can be moved, which spares a copy of its tints.
    starfield->layers.push_back(std::move(layer));
  }
}

void AddPlanetSpawner(Scene& scene, const PlanetSpawnerSettings& s,
                      const SpriteCatalogue& sprites) {
  auto* spawner = scene.Create(s.name)->AddComponent<BackgroundPlanetSpawner>();
  for (const std::string& name : s.sprites)
    spawner->planetSprites.push_back(sprites.Find(name, kContext));
  // The pieces are named after their spawner, so a spawner called "Far" makes "Far piece".
  spawner->PlanetPrefab = templates::BackdropPlanet(s.name + " piece", s.sortingOrder);
  // The setter has to match the prefab above, since it is what gives a speed to the pieces made
  // from it; change the two together.
  spawner->setPlanetSpeed = templates::SetBackdropPlanetSpeed;
  spawner->minSpawnDelay = s.minSpawnDelay;
  spawner->maxSpawnDelay = s.maxSpawnDelay;
  spawner->minPlanetSize = s.minPlanetSize;
  spawner->maxPlanetSize = s.maxPlanetSize;
  spawner->minPlanetPosZ = s.minPlanetPosZ;
  spawner->maxPlanetPosZ = s.maxPlanetPosZ;
  spawner->minPlanetSpeed = s.minPlanetSpeed;
  spawner->maxPlanetSpeed = s.maxPlanetSpeed;
  spawner->minPlanetTransparency = s.minPlanetTransparency;
  spawner->maxPlanetTransparency = s.maxPlanetTransparency;
}

void AddOverlaySpawner(Scene& scene, const OverlaySpawnerSettings& s,
                       const SpriteCatalogue& sprites) {
  auto* spawner = scene.Create("OverlaySpawner")->AddComponent<BackgroundOverlaySpawner>();
  // The speed goes into the template here, while a planet spawner is given a range of speeds
  // instead.
  spawner->overlayPrefab =
      templates::BackdropOverlay(sprites.Find(s.sprite, kContext), s.sortingOrder, s.speed);
  spawner->colors = s.colors;
  spawner->minSpawnDelay = s.minSpawnDelay;
  spawner->maxSpawnDelay = s.maxSpawnDelay;
  spawner->minSize = s.minSize;
  spawner->maxSize = s.maxSize;
  spawner->minTransparency = s.minTransparency;
  spawner->maxTransparency = s.maxTransparency;
}

}  // namespace

void AddBackdrop(Scene& scene, const GameContent& content) {
  Camera& camera = scene.Part<Camera>();
  camera.position = {0, 0};
  const CameraTuning& view = content.tuning.camera;
  // A size of 0 or less in the tuning leaves the camera's own size in place, whereas minAspect is
  // taken over whatever its value.
  if (view.orthographicSize > 0) camera.orthographicSize = view.orthographicSize;
  camera.minAspect = view.minAspect;

  const BackdropSettings& backdrop = content.backdrop;
  // The catalogue must be set before this call, as the reference is taken straight from the
  // pointer.
  const SpriteCatalogue& sprites = *content.sprites;
  AddBackground(scene, backdrop.background, sprites);
  AddStarfield(scene, backdrop.starLayers, sprites);
  // Each entry gets a spawner object of its own, and an empty list simply gives no planets.
  for (const PlanetSpawnerSettings& s : backdrop.planetSpawners)
    AddPlanetSpawner(scene, s, sprites);
  AddOverlaySpawner(scene, backdrop.overlaySpawner, sprites);
}

}  // namespace sv
