#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class GameObject;
class Coastline;
class MeshFilter;
class MeshRenderer;
class PortTable;
class Transform;
class WorldMapData;

/// Keeps the land's render tiles light: every tile has a coarse mesh for the distance, and the
/// full-detail mesh is built only while a camera is near it (and dropped again once it is far).
/// Tiles beyond `drawDistance` are not drawn at all. Checks four times a second.
class LandTileStreamer : public Component {
public:
    void Start() override;
    void Update() override;
    /// Brings every tile up to date with the main camera at once (tools, tests, screenshots).
    void Refresh();
    /// Like Refresh, for a viewer at this world position.
    void RefreshFor(const struct Vector3& viewer);

    struct Tile {
        int tileX = 0, tileZ = 0;
        Ref<MeshFilter> filter;
        Ref<MeshRenderer> renderer;
        std::shared_ptr<class Mesh> coarse;
        std::shared_ptr<class Mesh> fine;
        float centreX = 0, centreZ = 0; // map-local
    };
    std::vector<Tile> tiles;
    const WorldMapData* map = nullptr;
    const Coastline* coast = nullptr; ///< smooths the shore of the tiles; without it they follow the grid
    float fineDistance = 2600;        // from the viewer to the tile's nearest edge, world units
    float dropDistance = 4200;
    float drawDistance = 9000;
    float checkInterval = 0.25f;
    int coarseStep = 4;

private:
    float elapsed_ = 0;
};

/// Builds the scene object "WorldMap" on the layer "Map" at (0, -128, 0): the land's render tiles
/// with vertex colours (streamed by a LandTileStreamer), a height-field collider over the whole
/// grid on "Map" so the ship hits the coast and the land probe's rays find it, and the sea floor.
/// With a port table it also anchors the bot ships off the busiest ports and puts dolphin groups
/// offshore. With a coastline the tiles' shore follows it (the collider keeps the grid's).
/// `map` and `coast` must outlive the object.
GameObject* BuildWorldMapObject(const WorldMapData& map, const PortTable* ports = nullptr,
                                const Coastline* coast = nullptr, Transform* parent = nullptr);

/// Fills an existing object as the world map (it is renamed "WorldMap").
void BuildWorldMapInto(GameObject& root, const WorldMapData& map, const PortTable* ports = nullptr,
                       const Coastline* coast = nullptr);

/// Registers the template "World/WorldMap", which builds the same from the committed world content.
void RegisterWorldMapTemplate();

/// The committed height grid (content "world/heightmap.bin"), read once.
const WorldMapData& WorldContentMap();
const PortTable& WorldContentPorts();
/// The committed coastline (content "world/coast.bin"), read once; empty when it cannot be read.
const Coastline& WorldContentCoast();

} // namespace portolan
