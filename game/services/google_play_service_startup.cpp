/*
 * Awake lets only the instance that wins the claim set up the platform, in a fixed order:
 * initialise it, make it the social platform, then ask for sign-in. The sign-in result is only
 * logged.
 */
#include "game/services/google_play_service_startup.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/game_services.h"

namespace sv {

void GooglePlayServiceStartup::Awake() {
  if (!ClaimInstance(*this)) return;
  StartPlatform();
}

void GooglePlayServiceStartup::StartPlatform() {
  try {
    GameServicesConfiguration config = GameServicesConfiguration::Builder().Build();
    GameServices* platform = GameServices::Platform();
    // Thrown so that a missing platform ends in the same log line as an exception from the calls
    // below.
    if (!platform) throw std::runtime_error("this device has no game-services platform");
    platform->InitializeInstance(config);
    platform->SetDebugLogging(true);
    Social::Activate(platform);
    platform->Authenticate(SignInInteractivity::CanPromptAlways, [](SignInStatus status) {
      Log::Info(std::string("AUTHENTICATION RESULT : ") + SignInStatusName(status));
    });
  } catch (const std::exception& e) {
    Log::Error(std::string("Google Play Services Initialisation FAILED : ") + e.what());
  }
}

}  // namespace sv
