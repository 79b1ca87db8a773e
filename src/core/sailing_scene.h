#pragma once

namespace portolan {

class GameObject;
class WorldMapData;

class Scene;

/// The sailing scene's own objects: the world map with its land collider, the interface canvas
/// (unless the scene already has one) and the sailing controller "LevelManager".
void BuildSailingSceneContent(Scene& scene);

/// Registers the ship engine templates and adds the content to the game's scene "Game"; when no
/// scene of that name is registered (tools, tests), registers one of just this content.
void RegisterSailingScene();

/// The world map node "WorldMap" at its resting place (0, -128, 0), with the land as a height-field
/// collider on the "Map" layer in the node's local heights. Returns the node.
GameObject* BuildWorldMap(const WorldMapData& map);

/// The game's height grid, read once from the content folder ("world/heightmap.bin"); an empty
/// map (open sea everywhere) when the file cannot be read.
const WorldMapData& SailingWorldMap();

} // namespace portolan
