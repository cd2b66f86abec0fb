#pragma once
#include "engine/core/scene.h"

namespace sv {
class SpriteCatalogue;
struct GameContent;
}  // namespace sv

namespace sv::templates {

// An escort ship of the squad: its picture flies in from behind the left edge to the ship's
// station, and the fly-in's last event hands it over to SquadShip.OnFlyInAnimationEnd.
Template SquadShipTemplate(const GameContent& content, Template shield);

}  // namespace sv::templates
