#pragma once
#include <string>

#include "common/boat_types.h"
#include "common/camera_properties.h"

namespace portolan {

class GameObject;

/// Registers "Boats/Graphics/<BoatName>" for the eleven ships and their camera rigs
/// "Cameras/<BoatName>/Exterior", ".../Interior", ".../Deck", ".../Fixed", ".../Drop".
/// Safe to call more than once.
void RegisterShipGraphicsTemplates();

/// Registers both templates of every ship: "Boats/Engines/<BoatName>", with the cameras framed for
/// the ship's model, and the graphics of RegisterShipGraphicsTemplates.
void RegisterShipTemplates();

/// Builds one ship model with its BoatVisual onto `root` (what the template does).
void BuildShipGraphics(GameObject& root, BoatName boat);

/// The framing of the ship's exterior and bridge cameras, sized to the ship.
CameraProperties ShipCameraProperties(BoatName boat);

/// Template path of one of the ship's rigs: kind is "Exterior", "Interior", "Deck", "Fixed" or "Drop".
std::string ShipCameraTemplatePath(BoatName boat, const std::string& kind);

/// Triangles of the model's meshes, counted when it was built (for the size budget).
int ShipModelTriangleCount(BoatName boat);

} // namespace portolan
