// The suite never writes into the user's own cache folder: unless the run itself chose a
// folder, the program and the game objects under test start with their caches off. Tests of
// the caches give them a temporary folder of their own.
#include <stdlib.h>

namespace {
const bool kCachesOff = setenv("STARVANE_CACHE_DIR", "off", /*overwrite=*/0) == 0;
}  // namespace
