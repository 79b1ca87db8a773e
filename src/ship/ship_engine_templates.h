#pragma once
#include <array>

#include "common/boat_types.h"
#include "ship/boat_properties.h"

namespace portolan {

/// The content of one ship's engine template: hull size, rigid body, and its tuning asset.
struct ShipEngineTuning {
    BoatName boat;
    float length;      ///< metres, bow to stern (the catalogue's length)
    float beam;        ///< metres
    float draft;       ///< metres below the waterline
    float freeboard;   ///< metres above it
    float mass;        ///< kilograms
    float angularDrag; ///< per second
    BoatProperties properties;
};

/// The eleven ships' templates, in BoatName order.
const std::array<ShipEngineTuning, kShipCount>& ShipEngineTunings();
const ShipEngineTuning& ShipEngineTuningOf(BoatName boat);

/// Names the physics layers the sailing scene uses ("Map" for land, "Bot" for other ships) if
/// nobody has named them yet.
void EnsureSailingLayers();

class GameObject;

/// Builds one ship's hull, rigid body and BoatEngine onto `ship`. The cameras' framing is left at
/// its defaults: it belongs to the ship's model, and whoever puts the two together fills it.
void BuildShipEngine(GameObject& ship, BoatName boat);

/// Registers "Boats/Engines/<BoatName>" for every ship, built by BuildShipEngine alone (enough for
/// trials and tools without cameras).
void RegisterShipEngineTemplates();

} // namespace portolan
