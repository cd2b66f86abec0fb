#pragma once
#include <string>

#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace sv {

class Engine;
class GameObject;
class LocalGameServices;
class SpriteCatalogue;

// The local game services' own screens, drawn in the game: a leaderboard's best distances and
// every achievement with its progress, each over the current scene with a close button.
class GameServicesScreens {
 public:
  static constexpr int kTopScores = 10;

  GameServicesScreens(Engine& engine, const SpriteCatalogue& sprites, LocalGameServices& services)
      : engine_(engine), sprites_(sprites), services_(services) {}

  // Points the services' screen hooks here.
  void Install();
  void ShowLeaderboard(const std::string& leaderboardId);
  void ShowAchievements();
  void Close();
  GameObject* Open() const { return open_.Get(); }

 private:
  // The shared frame: dimmed backdrop, panel, title and close button; returns the panel.
  GameObject* OpenPanel(const std::string& name, const std::string& title, Vec2 size);

  Engine& engine_;
  const SpriteCatalogue& sprites_;
  LocalGameServices& services_;
  Ref<GameObject> open_;
};

}  // namespace sv
