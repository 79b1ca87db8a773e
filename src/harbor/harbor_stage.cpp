#include "harbor/harbor_stage.h"

#include <string>
#include <vector>

#include "harbor/harbor_manager.h"
#include "harbor/ship_graphics_templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "world/building_templates.h"

namespace portolan {

namespace {

// The berth lies at the origin with the bow to +z; the quay runs along the starboard side, so the
// camera, which orbits the port side, sees the ship against the quay and the town.
constexpr float kQuayEdge = 25.0f; // x of the quay's face
constexpr float kQuayTop = 3.0f;   // height of the quay above the water
constexpr float kQuayLength = 1600.0f;
constexpr float kQuayDepth = 180.0f;  // from the face inland
constexpr float kLandDepth = 2600.0f; // the ground behind the quay, past the fog

constexpr Color kStone(0.62f, 0.60f, 0.56f);
constexpr Color kStoneDark(0.40f, 0.39f, 0.37f);
constexpr Color kIron(0.18f, 0.19f, 0.21f);
constexpr Color kFender(0.12f, 0.12f, 0.12f);
constexpr Color kEdgeYellow(0.92f, 0.76f, 0.18f);
constexpr Color kLamp(1.0f, 0.92f, 0.6f);
constexpr Color kGround(0.63f, 0.60f, 0.50f);
constexpr Color kHill(0.42f, 0.46f, 0.30f);

std::shared_ptr<Material> LitMaterial(const char* name) {
    auto m = Material::Create("Portolan/Lit");
    m->SetName(name);
    m->SetColor("_Color", Color::White());
    m->SetColor("_EmisColor", Color::Black());
    return m;
}

std::shared_ptr<Material> LampMaterial() {
    auto m = Material::Create("Portolan/Lit");
    m->SetName("HarborLamps");
    m->SetColor("_Color", Color::White());
    m->SetColor("_EmisColor", Color(1.0f, 0.85f, 0.5f));
    m->SetFloat("_Emission", 0.0f);
    return m;
}

GameObject* MeshObject(const std::string& name, Transform& parent, const MeshBuilder& builder,
                       std::vector<std::shared_ptr<Material>> materials) {
    GameObject* go = GameObject::Create(name, &parent);
    go->AddComponent<MeshFilter>()->SetMesh(builder.Build(name));
    go->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
    return go;
}

/// A port building from the shared templates, without its collider: nothing sails here.
GameObject* Prop(const std::string& templateName, Transform& parent, const Vector3& position, float yaw,
                 const Vector3& scale = {1, 1, 1}) {
    GameObject* go = Resources::Instantiate("Buildings/" + templateName, &parent);
    if (!go) return nullptr;
    for (Collider* collider : go->GetComponentsInChildren<Collider>(true))
        DestroyImmediate(collider);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles({0, yaw, 0});
    go->transform().SetLocalScale(scale);
    return go;
}

GameObject* Group(const char* name, Transform& parent) {
    return GameObject::Create(name, &parent);
}

/// The quay: its stone body, the yellow edge line, fenders and bollards along the face.
void BuildQuay(Transform& parent, const std::shared_ptr<Material>& stone) {
    MeshBuilder m;
    const float half = kQuayLength / 2;
    m.Box({kQuayEdge + kQuayDepth / 2, (kQuayTop - 10) / 2, 0}, {kQuayDepth, kQuayTop + 10, kQuayLength}, kStone);
    m.Box({kQuayEdge + 0.8f, kQuayTop + 0.02f, 0}, {0.5f, 0.04f, kQuayLength}, kEdgeYellow);
    m.Box({kQuayEdge + 0.3f, kQuayTop - 4.5f, 0}, {0.6f, 9, kQuayLength}, kStoneDark);
    for (float z = -half + 20; z < half; z += 24) {
        m.Box({kQuayEdge - 0.5f, kQuayTop - 2.0f, z}, {1.0f, 3.0f, 4.0f}, kFender);
        m.Cylinder({kQuayEdge + 2.0f, kQuayTop, z + 12}, 0.5f, 1.0f, kIron, 10);
        m.Cylinder({kQuayEdge + 2.0f, kQuayTop + 1.0f, z + 12}, 0.75f, 0.25f, kIron, 10);
    }
    // The ground behind the quay, a little below it, up to the hills.
    m.Box({kQuayEdge + kQuayDepth + kLandDepth / 2, kQuayTop / 2 - 0.5f, 0}, {kLandDepth, kQuayTop, kLandDepth * 1.6f},
          kGround);
    MeshObject("Quay", parent, m, {stone});
}

/// Hills behind the town close the view inland.
void BuildHills(Transform& parent, const std::shared_ptr<Material>& stone) {
    MeshBuilder m;
    for (int i = 0; i < 9; ++i) {
        const float z = -1600.0f + 400.0f * float(i);
        const float height = 140.0f + 90.0f * float((i * 5) % 3);
        m.Frustum({kQuayEdge + 1700.0f + 120.0f * float(i % 2), kQuayTop - 1, z}, 420, 60, height, kHill, 10);
    }
    MeshObject("Hills", parent, m, {stone});
}

/// Lamp posts along the quay, their lanterns on the lamp material.
void BuildLamps(Transform& parent, const std::shared_ptr<Material>& stone, const std::shared_ptr<Material>& lamps) {
    MeshBuilder m(2);
    for (float z = -700; z <= 700; z += 70) {
        const float x = kQuayEdge + 9;
        m.Cylinder(0, {x, kQuayTop, z}, 0.25f, 11, kIron, 8);
        m.Box(0, {x - 1.0f, kQuayTop + 11, z}, {2.4f, 0.25f, 0.25f}, kIron);
        m.Box(1, {x - 2.0f, kQuayTop + 10.6f, z}, {1.0f, 0.6f, 0.8f}, kLamp);
    }
    MeshObject("QuayLamps", parent, m, {stone, lamps});
}

/// The floodlight mast over the berth with its beam onto the ship; shown at night only.
GameObject* BuildSpotLight(Transform& parent, const std::shared_ptr<Material>& stone,
                           const std::shared_ptr<Material>& lamps) {
    GameObject* spot = GameObject::Create("SpotLight", &parent);
    const Vector3 head(kQuayEdge + 14, kQuayTop + 34, -30);
    MeshBuilder mast(2);
    mast.Cylinder(0, {head.x, kQuayTop, head.z}, 0.6f, 34, kIron, 10);
    mast.Box(1, head + Vector3(-1.2f, 0, 0), {1.2f, 2.2f, 5.0f}, kLamp);
    MeshObject("Mast", spot->transform(), mast, {stone, lamps});
    // The beam: a pale cone from the lamp down onto the deck.
    MeshBuilder beam;
    beam.Frustum({0, 0, 0}, 0.8f, 26, 1, Color(1.0f, 0.93f, 0.7f, 0.10f), 24);
    auto glow = Material::Create("Portolan/Unlit Transparent");
    glow->SetName("SpotLightBeam");
    glow->SetColor("_Color", Color(1, 1, 1, 0.35f));
    GameObject* cone = MeshObject("Beam", spot->transform(), beam, {glow});
    const Vector3 aim(0, 4, 0);
    const Vector3 along = aim - head;
    cone->transform().SetLocalPosition(head);
    cone->transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::Up(), along.Normalized()));
    cone->transform().SetLocalScale({1, along.Magnitude(), 1});
    return spot;
}

} // namespace

void RegisterHarborStageTemplates() {
    RegisterShipTemplates();
    BuildingTemplates::Register();
}

HarborManager* BuildHarborStage(Scene& scene) {
    RegisterHarborStageTemplates();
    GameObject* root = GameObject::Create("Harbor");
    Transform& stage = root->transform();
    const auto stone = LitMaterial("HarborStone");
    const auto lamps = LampMaterial();

    GameObject* low = Group("LowQuality", stage);
    GameObject* medium = Group("MediumQuality", stage);
    GameObject* high = Group("HighQuality", stage);
    Transform& l = low->transform();
    Transform& m = medium->transform();
    Transform& h = high->transform();

    // Everything a phone on the lowest setting still shows: the quay, its lamps, two cranes and
    // the sheds behind the berth.
    BuildQuay(l, stone);
    BuildLamps(l, stone, lamps);
    const float crane = kQuayEdge + 10;
    Prop("Crane", l, {crane, kQuayTop, -140}, -90);
    Prop("Crane", l, {crane, kQuayTop, 120}, -90);
    Prop("WarehouseLong", l, {kQuayEdge + 70, kQuayTop, -40}, 0);
    Prop("WarehouseLong", l, {kQuayEdge + 70, kQuayTop, 170}, 0);
    // More cranes and the container yard.
    Prop("Crane", m, {crane, kQuayTop, -320}, -90);
    Prop("Crane", m, {crane, kQuayTop, 300}, -90);
    Prop("WarehouseSmall", m, {kQuayEdge + 60, kQuayTop, -220}, 0);
    Prop("ContainerYard", m, {kQuayEdge + 40, kQuayTop, 60}, 0);
    Prop("ContainerYard", m, {kQuayEdge + 40, kQuayTop, -300}, 90);
    Prop("ContainerStack", m, {kQuayEdge + 22, kQuayTop, -70}, 0);
    Prop("ContainerStack", m, {kQuayEdge + 22, kQuayTop, 250}, 90);
    // The town, the hills, the tank farm, the lighthouse and small boats.
    BuildHills(h, stone);
    Prop("TankFarm", h, {kQuayEdge + 140, kQuayTop, -380}, 0);
    Prop("CityBlockA", h, {kQuayEdge + 150, kQuayTop, -120}, 0);
    Prop("CityBlockB", h, {kQuayEdge + 150, kQuayTop, 0}, 0);
    Prop("CityBlockC", h, {kQuayEdge + 150, kQuayTop, 130}, 0);
    Prop("OfficeTower", h, {kQuayEdge + 165, kQuayTop, 260}, 0);
    Prop("Dome", h, {kQuayEdge + 170, kQuayTop, 380}, 0);
    for (float z : {-170.0f, -20.0f, 90.0f, 210.0f})
        Prop("Tree", h, {kQuayEdge + 115, kQuayTop, z}, z);
    Prop("Breakwater", h, {-260, 0, 430}, 70, {30, 8, 420});
    Prop("Lighthouse", h, {-420, 4, 520}, 0);
    Prop("SmallBoat", h, {kQuayEdge - 6, 0, -470}, 0);
    Prop("SmallBoat", h, {-140, 0, 330}, 40);

    GameObject* berth = GameObject::Create("InstantiateBoatPoint", &stage);
    GameObject* spot = BuildSpotLight(stage, stone, lamps);

    // The scene's camera is the harbor's; a scene without one gets its own.
    GameObject* cameraObject = nullptr;
    for (GameObject* node : scene.GetRootGameObjects())
        if (node->name() == "Main Camera") cameraObject = node;
    if (!cameraObject) {
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
    }
    cameraObject->transform().SetParent(&stage, true);
    if (Camera* camera = cameraObject->GetComponent<Camera>()) {
        camera->clearFlags = CameraClearFlags::Skybox;
        camera->fieldOfView = 50;
        camera->nearClipPlane = 1;
        camera->farClipPlane = 4000;
    }

    auto* manager = root->AddComponent<HarborManager>();
    manager->lowQualityObjects = {low};
    manager->mediumQualityObjects = {medium};
    manager->highQualityObjects = {high};
    manager->instantiateBoatPoint = &berth->transform();
    manager->cameraHarbor = &cameraObject->transform();
    manager->spotLight = spot;
    manager->lampMaterial = lamps;
    spot->SetActive(false);
    return manager;
}

} // namespace portolan
