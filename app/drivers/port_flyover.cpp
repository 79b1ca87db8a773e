#include "drivers/port_flyover.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "environment/environment_stage.h"
#include "environment/water_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/host/host.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "world/building_templates.h"
#include "world/map/world_map_data.h"
#include "world/ports_manager.h"
#include "world/sea_life_content.h"
#include "world/world_map_object.h"

namespace portolan {

namespace {

// Three frames let the streamed tiles, the port's buildings and the particles settle.
const FrameLoop kSettle{3, 1.0f / 30.0f, {}, {}};

constexpr float kHour = 12.0f;

// Seen from high over a port, the haze and the horizon colour of the water start much farther out
// than at the ship.
constexpr float kHazeStart = 1500.0f;
constexpr float kHazeEnd = 6000.0f;

// The game's own sky and sea at noon, with the haze pushed out for the view from high up; the
// sea is stretched to reach past it.
Transform* SetUpLook() {
    EnvironmentStage stage = CreateEnvironmentStage(kHour, QualityLevel::High);
    RenderSettings::fogStartDistance = kHazeStart;
    RenderSettings::fogEndDistance = kHazeEnd;
    GameObject* water = stage.water ? stage.water->waterPlane.Get() : nullptr;
    if (!water) return nullptr;
    const float stretch = (kHazeEnd + 500.0f) / 2600.0f;
    water->transform().SetLocalScale({stretch, 1, stretch});
    if (auto* renderer = water->GetComponent<MeshRenderer>()) {
        renderer->material().SetFloat("_HorizonStart", kHazeStart);
        renderer->material().SetFloat("_HorizonEnd", kHazeEnd);
    }
    return &water->transform();
}

} // namespace

int RunPortFlyover(const std::string& outDir, int width, int height, const std::string& onlyPort) {
    HostOptions ho;
    ho.title = "Portolan ports";
    ho.width = width;
    ho.height = height;
    ho.vsync = false;
    ho.resizable = false;
    ho.ui = false;
    ho.audio = false;
    std::string error;
    auto host = Host::CreateDesktop(ho, &error);
    if (!host) {
        std::fprintf(stderr, "port flyover: %s\n", error.c_str());
        return 1;
    }
    return RunPortFlyover(*host, outDir, onlyPort);
}

int RunPortFlyover(Host& host, const std::string& outDir, const std::string& onlyPort) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);

    Transform* sea = SetUpLook();
    BuildingTemplates::Register();
    RegisterSeaLifeTemplates();
    GameObject* worldMap = BuildWorldMapObject(WorldContentMap(), &WorldContentPorts(), &WorldContentCoast());
    auto* streamer = worldMap->GetComponent<LandTileStreamer>();
    GameObject* managerObject = GameObject::Create("PortsManager");
    auto* ports = managerObject->AddComponent<PortsManager>();
    ports->qualityOverride = QualityLevel::High;
    ports->Initialize(worldMap);

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    Camera* camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->nearClipPlane = 2.0f;
    camera->farClipPlane = 9000;

    int failures = 0;
    // One picture from `eye` towards `target`, with the sea and the land's detail brought to the eye.
    auto capture = [&](const Vector3& eye, const Vector3& target, const std::string& file) {
        camObject->transform().SetPosition(eye);
        camObject->transform().LookAt(target);
        if (sea) sea->SetPosition({eye.x, 0, eye.z});
        if (streamer) streamer->RefreshFor(eye);
        host.RunFrames(kSettle);
        const std::string path = outDir + "/" + file;
        if (Renderer::CaptureScreenshot(path))
            std::printf("%s\n", path.c_str());
        else
            ++failures;
    };
    for (const ReferencePoint& point : ports->GetAllPorts()) {
        const std::string name(ToString(point.name));
        if (!onlyPort.empty() && name != onlyPort) continue;
        const int index = int(point.name);
        ports->LoadPortNow(index);
        Transform* root = point.transform.Get();
        Transform* berth = ports->GetParkingTransform(point.name);
        // The berth and job-board markers as a player would see them with a job to this port.
        if (GameObject* marker = Resources::Instantiate("ParkingSpaces/ParkingSpot", berth)) {
            marker->transform().SetLocalPosition({});
            BuildingTemplates::ScaleParkingSpot(*marker, 200, 32);
        }
        if (GameObject* board =
                Resources::Instantiate("Utils/SelectMissionPoint", ports->GetSelectMissionTransform(point.name)))
            board->transform().SetLocalPosition({});

        const Vector3 rootPos = root->position();
        const Vector3 berthPos = berth->position();
        Vector3 seaward = Vector3(berthPos.x - rootPos.x, 0, berthPos.z - rootPos.z).Normalized();
        if (seaward.SqrMagnitude() < 0.5f) seaward = Vector3(0, 0, -1);
        const Vector3 side = Vector3::Cross(Vector3::Up(), seaward).Normalized();
        Vector3 target, eye;
        if (point.isOilRig) {
            // Beside the rig, its berth beyond it.
            target = rootPos + seaward * 90.0f + Vector3(0, 25, 0);
            eye = rootPos - seaward * 150.0f + side * 260.0f + Vector3(0, 140, 0);
        } else {
            // From the sea, a little to the side so the quay's length shows.
            target = (rootPos + berthPos) * 0.5f;
            target.y = 0;
            eye = target + seaward * 620.0f + side * 260.0f + Vector3(0, 330, 0);
        }
        capture(eye, target, "port_" + name + ".png");
        if (!point.isOilRig) {
            // Low and close, as from a ship's bridge off the shore: where the coastline's shape shows.
            // From the job board, which always lies in open water, towards the shore beside the port.
            Vector3 low = ports->GetSelectMissionTransform(point.name)->position();
            low.y = 30.0f;
            Vector3 along = rootPos + side * 400.0f;
            along.y = 0.0f;
            // The bridge view's clip planes, whose depth precision is the finest the sea must hold.
            camera->nearClipPlane = 0.25f;
            camera->farClipPlane = 3000;
            capture(low, along, "shore_" + name + ".png");
            camera->nearClipPlane = 2.0f;
            camera->farClipPlane = 9000;
        }
        ports->DestoryPort(point.name);
        if (Transform* m = berth->childCount() ? berth->GetChild(0) : nullptr) Destroy(&m->gameObject());
        Transform* boardPoint = ports->GetSelectMissionTransform(point.name);
        if (boardPoint && boardPoint->childCount()) Destroy(&boardPoint->GetChild(0)->gameObject());
    }

    // The sea's traffic and life: the first bot at anchor, and a dolphin group in mid-leap.
    auto shoot = [&](Transform* subject, const Vector3& offset, const std::string& file) {
        if (subject) capture(subject->position() + offset, subject->position(), file);
    };
    if (onlyPort.empty() || onlyPort == "SeaLife") {
        Transform* bots = worldMap->transform().Find("Bots");
        if (bots && bots->childCount()) shoot(bots->GetChild(0), {160, 70, 120}, "sealife_Bot.png");
        Transform* life = worldMap->transform().Find("SeaLife");
        if (life && life->childCount()) {
            Transform* group = life->GetChild(0);
            if (auto* animator = group->gameObject().GetComponent<Animator>()) {
                animator->Play("Jump", 0);
                animator->Step(1.05f);
            }
            shoot(group, group->TransformDirection({14, 6, 10}), "sealife_Dolphins.png");
        }
    }

    return failures == 0 ? 0 : 1;
}

} // namespace portolan
