#pragma once
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/sprite.h"

namespace sv {

// Every sprite of the game by name (the SVG file stem). Sizes come from the SVG headers, so
// a headless run knows them; the atlas builder fills in textures later. Sprites never move in
// memory, so a `const Sprite*` stays valid for the catalogue's life.
class SpriteCatalogue {
 public:
  static constexpr float kPixelsPerUnit = 100;
  static constexpr const char* kFallbackName = "missing";

  SpriteCatalogue();
  SpriteCatalogue(const SpriteCatalogue&) = delete;
  SpriteCatalogue& operator=(const SpriteCatalogue&) = delete;

  // Registers every *.svg under `folder` (recursively, in path order). Returns how many
  // sprites were added; a file whose size cannot be read is logged and stands in as the
  // fallback under its own name.
  size_t LoadFolder(const std::filesystem::path& folder, SpriteSpace space);
  // The game's art: `assets`/sprites as world sprites and `assets`/ui as interface art.
  size_t LoadArt(const std::filesystem::path& assets);
  // Registers one SVG file as the sprite named after its stem.
  const Sprite* AddSvg(const std::filesystem::path& file, SpriteSpace space);
  // Registers a sprite made in code; a name already taken is logged and keeps the first.
  Sprite* Add(Sprite sprite);

  // The sprite by name. An unknown name logs one error naming the sprite and `context`
  // (who asked, e.g. "EnemyShip template") and returns the visible fallback.
  const Sprite* Find(std::string_view name, std::string_view context) const;
  // The sprite by name, or nullptr without a log line.
  const Sprite* TryFind(std::string_view name) const;
  const Sprite* Fallback() const { return fallback_; }

  size_t Size() const { return byName_.size(); }
  // Every sprite, the fallback first, in the order they were added.
  std::vector<Sprite*> All();

 private:
  std::deque<Sprite> sprites_;
  std::unordered_map<std::string, Sprite*> byName_;
  Sprite* fallback_ = nullptr;
  mutable std::set<std::pair<std::string, std::string>> reported_;
};

}  // namespace sv
