#include "core/sailing_scene.h"

#include <vector>

#include "core/game_scenes.h"
#include "core/level_manager.h"
#include "input/calibrate_tilt_popup.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/physics.h"
#include "ship/ship_engine_templates.h"
#include "world/map/world_map_data.h"

namespace portolan {

const WorldMapData& SailingWorldMap() {
    static const WorldMapData map = [] {
        WorldMapData data;
        std::string path = Resources::ContentPath("world/heightmap.bin");
        if (!data.Load(path)) Log::Error("SailingWorldMap: no height grid at " + path + "; the sea has no land.");
        return data;
    }();
    return map;
}

GameObject* BuildWorldMap(const WorldMapData& map) {
    GameObject* root = GameObject::Create("WorldMap");
    root->transform().SetPosition(Vector3(0, WorldMapData::kMapNodeHeight, 0));
    if (!map.IsLoaded()) return root;
    // The collider's grid starts at its object's origin: put that on the first sample.
    GameObject* land = GameObject::Create("Land", &root->transform());
    float cell = map.CellSize();
    land->transform().SetLocalPosition(Vector3(map.OriginX() + cell * 0.5f, 0, map.OriginZ() + cell * 0.5f));
    int layer = Physics::NameToLayer("Map");
    if (layer >= 0) land->SetLayer(layer);
    std::vector<float> heights(size_t(map.Width()) * size_t(map.Height()));
    for (int j = 0; j < map.Height(); ++j)
        for (int i = 0; i < map.Width(); ++i) heights[size_t(j) * size_t(map.Width()) + size_t(i)] = map.SampleHeight(i, j);
    land->AddComponent<HeightFieldCollider>()->SetHeights(map.Width(), map.Height(), std::move(heights), cell);
    return root;
}

void BuildSailingSceneContent(Scene&) {
    EnsureSailingLayers();
    BuildWorldMap(SailingWorldMap());
    if (!GameObject::Find("InterfaceCanvas")) GameObject::Create("InterfaceCanvas");
    GameObject::Create("LevelManager")->AddComponent<LevelManager>();
}

void RegisterSailingScene() {
    RegisterShipEngineTemplates();
    CalibrateTiltPopup::RegisterTemplate();
    // The game's scene list builds "Game" with its canvases and camera, then adds this content;
    // tools and tests that run the sailing scene alone get a scene of just the content.
    static bool contentAdded = false;
    if (!contentAdded) {
        GameScenes::AddSceneContent("Game", BuildSailingSceneContent);
        contentAdded = true;
    }
    if (!SceneManager::HasScene("Game")) SceneManager::RegisterScene("Game", BuildSailingSceneContent);
}

} // namespace portolan
