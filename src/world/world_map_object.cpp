/*
 * Builds the world map's object tree: a height-field collider for the land, a grid of coarse
 * render tiles, a sea floor and, when ports are given, ships and animals. The streamer on the root
 * then checks the camera's distance at intervals, swapping tiles between coarse and fine meshes
 * and hiding remote ones. It works from the addresses of the map and coast, so both must outlive
 * it. The content accessors meet that by loading each file once into a static, and the registered
 * template builds from them.
 */
#include "world/world_map_object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "world/map/coastline.h"
#include "world/map/land_mesh_builder.h"
#include "world/map/map_projection.h"
#include "world/map/port_table.h"
#include "world/map/world_map_data.h"
#include "world/sea_life_content.h"

namespace portolan {

namespace {

// Returns null for an empty tile, which callers take as nothing to draw.
std::shared_ptr<Mesh> ToMesh(const LandMeshTile& tile, const std::string& name) {
    if (tile.Empty()) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = tile.positions;
    mesh->normals = tile.normals;
    mesh->colors.reserve(tile.colours.size());
    for (const auto& c : tile.colours)
        mesh->colors.push_back(Color::FromBytes(c[0], c[1], c[2], c[3]));
    mesh->indices = tile.indices;
    mesh->SetName(name);
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Material> LandMaterial() {
    // Created on first use and then shared by the land tiles, so a change to it shows on all of
    // them.
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create("Portolan/Lit");
        m->SetName("Land");
        m->SetColor("_Color", Color::White());
        return m;
    }();
    return material;
}

// Finds the "Map" layer or gives that name to the first unnamed layer from 8 up: with 8 and 9
// taken, it claims 10. Later calls then find it by name. When no layer is free, the map goes on
// layer 0.
int MapLayer() {
    int layer = Physics::NameToLayer("Map");
    if (layer >= 0) return layer;
    for (layer = 8; layer < Physics::LayerCount; ++layer)
        if (Physics::LayerToName(layer).empty()) {
            Physics::SetLayerName(layer, "Map");
            return layer;
        }
    return 0;
}

} // namespace

void LandTileStreamer::Start() {
    // Checks at once, so tiles near the camera do not stay coarse for the whole first interval.
    Refresh();
}

void LandTileStreamer::Update() {
    // Unscaled time keeps the checks running when the game's time is slowed or stopped.
    elapsed_ += Time::UnscaledDeltaTime();
    if (elapsed_ < checkInterval) return;
    elapsed_ = 0;
    Refresh();
}

void LandTileStreamer::Refresh() {
    // Without a main camera the tiles stay as they are until a later check finds one.
    if (Camera* camera = Camera::main()) RefreshFor(camera->transform().position());
}

void LandTileStreamer::RefreshFor(const Vector3& viewer) {
    if (!map) return;
    // Tile centres are stored in the map's local space, so the viewer must be brought there before
    // they are compared. Only x and z count; the viewer's height does not.
    const Vector3 local = transform().InverseTransformPoint(viewer);
    const float tileW = MapProjection::kWorldWidth / LandMeshBuilder::kTilesX;
    const float tileD = MapProjection::kWorldDepth / LandMeshBuilder::kTilesZ;
    LandMeshBuilder builder(*map, coast);
    for (Tile& tile : tiles) {
        if (!tile.filter || !tile.renderer) continue;
        // Distance to the tile's rectangle, not its centre: a viewer on a tile edge is near both.
        const float dx = std::max(0.0f, std::fabs(local.x - tile.centreX) - tileW / 2);
        // A viewer 70 from the centre of a tile 100 deep is 20 beyond its edge; one within the
        // tile's span gets 0. With 15 left over in x and 20 in z, the distance comes to 25.
        const float dz = std::max(0.0f, std::fabs(local.z - tile.centreZ) - tileD / 2);
        const float d = std::sqrt(dx * dx + dz * dz);
        // Between the two limits a tile keeps the mesh it has, so a camera hovering near one limit
        // does not rebuild it again and again. With limits of 100 and 150, a tile refined at 90 is
        // still fine at 120, while a coarse one at 120 stays coarse. This needs dropDistance to be
        // larger than fineDistance.
        if (d <= fineDistance && !tile.fine) {
            tile.fine = ToMesh(builder.BuildTile(tile.tileX, tile.tileZ, 1),
                               "Land_" + std::to_string(tile.tileX) + "_" + std::to_string(tile.tileZ));
        } else if (d > dropDistance && tile.fine) {
            // Gives up only the detailed mesh; the coarse one stays in the tile, ready to be shown
            // again.
            tile.fine.reset();
        }
        // Falls back to the coarse mesh also when the fine build came out empty.
        const auto& wanted = tile.fine ? tile.fine : tile.coarse;
        if (tile.filter->sharedMesh != wanted) tile.filter->SetMesh(wanted);
        // Beyond drawDistance the renderer is switched off, but the tile keeps its meshes and its
        // place in the list.
        const bool draw = d <= drawDistance && wanted;
        if (tile.renderer->enabled() != draw) tile.renderer->SetEnabled(draw);
    }
}

GameObject* BuildWorldMapObject(const WorldMapData& map, const PortTable* ports, const Coastline* coast,
                                Transform* parent) {
    GameObject* root = GameObject::Create("WorldMap", parent);
    BuildWorldMapInto(*root, map, ports, coast);
    return root;
}

// Fills an object that already exists, which lets the resource template and BuildWorldMapObject
// share the same construction.
void BuildWorldMapInto(GameObject& rootObject, const WorldMapData& map, const PortTable* ports,
                       const Coastline* coast) {
    GameObject* root = &rootObject;
    const int layer = MapLayer();
    root->SetName("WorldMap");
    root->SetLayer(layer);
    root->transform().SetLocalPosition(Vector3(0, WorldMapData::kMapNodeHeight, 0));
    // The root is already named, layered and positioned here, so an empty map still leaves a valid
    // object, but without children or streamer.
    if (!map.IsLoaded()) {
        Log::Error("WorldMap: the height grid is empty; the world has no land.");
        return;
    }

    // Collider: the grid starts at its object's origin, so put that on the first sample.
    GameObject* land = GameObject::Create("Land", &root->transform());
    land->SetLayer(layer);
    const float cell = map.CellSize();
    // Samples lie at cell centres: with an origin of -100 and cells of 2, the first one is at -99.
    land->transform().SetLocalPosition(Vector3(map.OriginX() + cell * 0.5f, 0, map.OriginZ() + cell * 0.5f));
    // Stored row by row along x: in a grid 100 wide, sample (3, 2) goes to index 203.
    std::vector<float> heights(size_t(map.Width()) * size_t(map.Height()));
    for (int j = 0; j < map.Height(); ++j)
        for (int i = 0; i < map.Width(); ++i)
            heights[size_t(j) * size_t(map.Width()) + size_t(i)] = map.SampleHeight(i, j);
    land->AddComponent<HeightFieldCollider>()->SetHeights(map.Width(), map.Height(), std::move(heights), cell);

    // Render tiles, coarse until the streamer refines the ones near the camera.
    GameObject* tilesRoot = GameObject::Create("LandTiles", &root->transform());
    tilesRoot->SetLayer(layer);
    auto* streamer = root->AddComponent<LandTileStreamer>();
    // RefreshFor does nothing while this is unset.
    streamer->map = &map;
    streamer->coast = coast;
    LandMeshBuilder builder(map, coast);
    const float tileW = MapProjection::kWorldWidth / LandMeshBuilder::kTilesX;
    const float tileD = MapProjection::kWorldDepth / LandMeshBuilder::kTilesZ;
    for (int tz = 0; tz < LandMeshBuilder::kTilesZ; ++tz)
        for (int tx = 0; tx < LandMeshBuilder::kTilesX; ++tx) {
            // Built with the streamer's own coarseStep, whereas RefreshFor uses step 1 for the
            // fine version.
            auto coarse = ToMesh(builder.BuildTile(tx, tz, streamer->coarseStep),
                                 "LandCoarse_" + std::to_string(tx) + "_" + std::to_string(tz));
            if (!coarse) continue; // open sea
            GameObject* go = GameObject::Create("LandTile_" + std::to_string(tx) + "_" + std::to_string(tz),
                                                &tilesRoot->transform());
            go->SetLayer(layer);
            auto* filter = go->AddComponent<MeshFilter>();
            filter->SetMesh(coarse);
            auto* renderer = go->AddComponent<MeshRenderer>();
            renderer->SetSharedMaterial(LandMaterial());
            LandTileStreamer::Tile tile;
            tile.tileX = tx;
            tile.tileZ = tz;
            tile.filter = filter;
            tile.renderer = renderer;
            tile.coarse = coarse;
            // Half a tile is added to reach the middle: column 2 with tiles 10 wide is centred 25
            // from the map's edge. RefreshFor measures from these values, so they must use the
            // same tile sizes as it does.
            tile.centreX = MapProjection::kMinX + (float(tx) + 0.5f) * tileW;
            tile.centreZ = MapProjection::kMinZ + (float(tz) + 0.5f) * tileD;
            // Only tiles with land get this far, so the streamer never visits the open-sea ones.
            streamer->tiles.push_back(std::move(tile));
        }

    // The sea floor under the open water, so the deep sea is not a hole when seen through the surface.
    GameObject* floor = GameObject::Create("SeaFloor", &root->transform());
    floor->SetLayer(layer);
    // Lies 0.3 below the root's level, so it does not share a plane with land at height 0.
    floor->transform().SetLocalPosition(Vector3(0, -0.3f, 0));
    floor->AddComponent<MeshFilter>()->SetMesh(
        Mesh::CreatePlane(MapProjection::kWorldWidth, MapProjection::kWorldDepth));
    auto floorMaterial = Material::Create("Portolan/Lit");
    floorMaterial->SetColor("_Color", Color(0.16f, 0.24f, 0.28f));
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(floorMaterial);

    // Ports are optional; a map built without them has land and sea floor but no ships or animals.
    if (ports) {
        PlaceBotShips(*root, map, *ports);
        PlaceSeaAnimals(*root, map, *ports);
    }
}

// Reads the file on the first call and returns the same map afterwards. A failed load is logged
// once and not tried again; BuildWorldMapInto checks for an empty map itself.
const WorldMapData& WorldContentMap() {
    static const WorldMapData map = [] {
        WorldMapData data;
        const std::string path = Resources::ContentPath("world/heightmap.bin");
        if (!data.Load(path)) Log::Error("WorldMap: no height grid at " + path + ".");
        return data;
    }();
    return map;
}

const PortTable& WorldContentPorts() {
    static const PortTable table = [] {
        PortTable t;
        t.Load(Resources::ContentPath("world/ports.txt"));
        return t;
    }();
    return table;
}

// Loaded once like the map; the static keeps its address valid for the streamers that hold it.
const Coastline& WorldContentCoast() {
    static const Coastline coast = [] {
        Coastline c;
        c.Load(Resources::ContentPath("world/coast.bin"));
        return c;
    }();
    return coast;
}

void RegisterWorldMapTemplate() {
    Resources::RegisterTemplate("World/WorldMap", [](GameObject& root) {
        // The accessors are called inside the lambda, so the content is read when it first runs
        // and reused by later builds.
        BuildWorldMapInto(root, WorldContentMap(), &WorldContentPorts(), &WorldContentCoast());
    });
}

} // namespace portolan
