/*
 * Keeps the option as an integer in the profile, where only a stored 1 counts as on, and reads it
 * again for every factor or colour asked for.
 */
#include "game/services/reduced_flashing.h"

#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

bool ReducedFlashing::IsOn() {
  return Prefs::GetInt(profile_keys::kReducedFlashing, 0) == 1;
}

void ReducedFlashing::Set(bool on) {
  Prefs::SetInt(profile_keys::kReducedFlashing, on ? 1 : 0);
}

float ReducedFlashing::Strength() {
  return IsOn() ? kSoftStrength : 1.0f;
}

Color ReducedFlashing::Softened(Color color) {
  color.a *= Strength();
  return color;
}

}  // namespace sv
