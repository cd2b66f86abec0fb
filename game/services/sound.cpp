/*
 * Turns a request for a sound into one debug log line.
 */
#include "game/services/sound.h"

#include <string>

#include "engine/core/log.h"

namespace sv {

void PlaySFX(std::string_view name) {
  Log::Debug("sound " + std::string(name));
}

}  // namespace sv
