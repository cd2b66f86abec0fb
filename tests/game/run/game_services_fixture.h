#pragma once
#include <memory>
#include <string>

#include "engine/services/game_services.h"
#include "game/content/game_services_settings.h"
#include "platform/desktop/local_game_services.h"
#include "tests/support/temp_dir.h"

namespace sv::testing {

// The desktop game services on a temporary file with the shipped identifiers, installed as the
// device's platform while it lives; the first scene built afterwards signs in to them.
class InstalledGameServices {
 public:
  InstalledGameServices()
      : settings(LoadGameServicesSettings(ContentDir(STARVANE_SOURCE_DIR "/data"))),
        services(std::make_unique<LocalGameServices>(
            dir.File("game_services.db"), settings.leaderboards, settings.achievements)) {
    GameServices::Install(services.get());
  }
  ~InstalledGameServices() { GameServices::Install(nullptr); }
  InstalledGameServices(const InstalledGameServices&) = delete;
  InstalledGameServices& operator=(const InstalledGameServices&) = delete;

  LocalGameServices::AchievementState State(const std::string& id) const {
    for (const auto& a : services->Achievements())
      if (a.info.id == id) return a;
    return {};
  }

  TempDir dir;
  GameServicesSettings settings;
  std::unique_ptr<LocalGameServices> services;
};

}  // namespace sv::testing
