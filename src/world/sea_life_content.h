#pragma once
#include <vector>

#include "common/weather_clouds_properties.h"

namespace portolan {

class GameObject;
class PortTable;
class WorldMapData;

/// Templates of the sea's traffic and life: bot ships "Bots/Freighter", "Bots/Tanker",
/// "Bots/Coaster", the dolphin group "SeaLife/Dolphins" and the weather's clouds "Clouds/<type>_<level>"
/// (rain clouds carry a trigger volume tagged "Clouds" whose name holds the level).
void RegisterSeaLifeTemplates();

/// Every cloud kind, in (type, level) order, for the weather's pool.
std::vector<WeatherCloudsProperties> CloudKinds();

/// Anchors bot ships off the busiest ports, in deep water clear of the coast and of every port's
/// spots, under "Bots" of the world map. Returns how many were placed.
int PlaceBotShips(GameObject& worldMap, const WorldMapData& map, const PortTable& ports);
/// Puts dolphin groups in open water between the ports, under "SeaLife" of the world map.
int PlaceSeaAnimals(GameObject& worldMap, const WorldMapData& map, const PortTable& ports);

/// The ports whose roads hold bots.
bool IsBusyPort(int portIndex);

} // namespace portolan
