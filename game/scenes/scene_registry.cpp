#include "game/scenes/scene_registry.h"
