#pragma once
#include <string>
#include <vector>

#include "common/boat_types.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/mesh_builder.h"

namespace portolan {

/// What makes one ship model: size, default paint and the few choices that set it apart from its
/// siblings. Heights are metres above the waterline; the model's origin is the waterline midships
/// with the bow toward +z.
struct ShipDesign {
    BoatName boat = BoatName::Tanker_Ship_0;
    BoatCategory category = BoatCategory::Tanker;
    float length = 100, beam = 16, draft = 6;
    float deckHeight = 7;   ///< main deck above the waterline amidships
    float bowSheer = 2;     ///< how much the deck rises toward the bow
    float bowStart = 0.72f; ///< where the bow begins to narrow, 0 stern ... 1 bow
    int variant = 0;        ///< 0 ... 3 within the category
    int houseTiers = 4;     ///< decks of the superstructure below the bridge
    int funnels = 1;
    int containerTiers = 0;
    bool bridgeForward = false;
    bool deckCranes = false;
    std::string hullName; ///< lettering the model carries before the player writes their own
    Color paint[5];       ///< Material0 hull, 1 bottom, 2 superstructure, 3 deck, 4 funnel
};

/// The eleven designs, in BoatName order.
const ShipDesign& ShipDesignOf(BoatName boat);

/// The meshes one model is assembled from, each one renderer (and so one draw call per material).
struct ShipMeshes {
    MeshBuilder body{5};        ///< the paintable body, one submesh per Material slot
    MeshBuilder details{1};     ///< unpainted details in vertex colours
    MeshBuilder trim{1};        ///< small parts that follow Material0 (bulwarks)
    MeshBuilder houseParts{1};  ///< small parts that follow Material2 (bridge wings, mast)
    MeshBuilder funnelParts{1}; ///< small parts that follow Material4 (funnel casings)
    MeshBuilder cargo{1};       ///< the deck cargo (containers)
    MeshBuilder windows{1};     ///< bridge windows, which glow at night
};

/// Where the superstructure put the things the rest of the model hangs on.
struct ShipLayout {
    Vector3 bridgeFloor;    ///< centre of the wheelhouse floor
    float bridgeFrontZ = 0; ///< inner face of the wheelhouse's front wall
    float bridgeHalfWidth = 5;
    float houseTop = 20; ///< highest superstructure deck
    float houseAftZ = 0;
    std::vector<Vector3> funnelTops;
    Vector3 mastTop;
    Vector3 deckCamera;
    float deckCameraYaw = 180;
    std::vector<Vector3> deckLights; ///< extra lamps of the high-quality light group
};

/// Half the hull's width at fraction t (0 stern ... 1 bow) on deck level.
float HullHalfWidth(const ShipDesign& design, float t);
/// Deck height at fraction t.
float DeckHeightAt(const ShipDesign& design, float t);
/// Fraction along the hull of a z position.
inline float HullFraction(const ShipDesign& d, float z) {
    return (z + d.length * 0.5f) / d.length;
}

void BuildHull(const ShipDesign& design, ShipMeshes& meshes);
void BuildTankerTop(const ShipDesign& design, ShipMeshes& meshes, ShipLayout& layout);
void BuildContainerTop(const ShipDesign& design, ShipMeshes& meshes, ShipLayout& layout);
void BuildCruiseTop(const ShipDesign& design, ShipMeshes& meshes, ShipLayout& layout);
/// A wheelhouse with an open interior (so the bridge camera sees walls, console and windows)
/// whose floor is at `floorY`, front face at `frontZ`, `depth` long and `halfWidth` wide.
void BuildWheelhouse(ShipMeshes& meshes, ShipLayout& layout, float floorY, float frontZ, float depth, float halfWidth,
                     float wingHalfWidth);

} // namespace portolan
