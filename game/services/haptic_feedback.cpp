/*
 * Passes vibration requests on to the installed vibrator, reading the player's setting at each
 * request, so a change counts from the next one.
 */
#include "game/services/haptic_feedback.h"

#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

namespace {
Vibrator* gVibrator = nullptr;
}

void HapticFeedback::Install(Vibrator* vibrator) {
  gVibrator = vibrator;
}

void HapticFeedback::Vibrate(long long milliseconds) {
  if (Prefs::GetInt(profile_keys::kCanVibrate, profile_keys::kCanVibrateDefault) < 1) return;
  if (gVibrator) gVibrator->Vibrate(milliseconds);
}

void HapticFeedback::Cancel() {
  if (gVibrator) gVibrator->Cancel();
}

}  // namespace sv
