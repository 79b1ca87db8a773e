/*
 * Builds a scene with one ship and shows it through one of its camera rigs, for a chosen number of
 * frames, with an optional screenshot at the end. The RunShipViewer overloads narrow down to the
 * one taking a Host, which calls BuildShipViewerScene and then lets the host run the frames. The
 * builder makes sea, ship, visual and cameras, optionally a port, and last a driver component on
 * the ship. From then on the driver's fixed step moves the ship and feeds the visual and the
 * cameras, in place of a sailing controller.
 */
#include "drivers/ship_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cameras/camera_manager.h"
#include "environment/day_night.h"
#include "environment/environment_stage.h"
#include "environment/water_manager.h"
#include "harbor/boat_visual.h"
#include "harbor/ship_graphics_templates.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "ship/anchor_animation_trigger.h"
#include "ship/boat_engine.h"
#include "ship/ship_engine_templates.h"
#include "world/building_templates.h"
#include "world/ports_manager.h"
#include "world/world_map_object.h"

namespace portolan {

namespace {

// Sails the ship straight ahead, drives its visual and its cameras as the sailing controller would.
class ShipViewerDriver final : public Component {
public:
    // The driver's fields are filled in by BuildShipViewerScene right after AddComponent, before
    // the host runs a frame. FixedUpdate tests the sea, the visual and the cameras before using
    // them, so a scene without water still runs.
    ShipViewerOptions options;
    Ref<BoatVisual> visual;
    Ref<CameraManager> cameras;
    Ref<Transform> watchPoint;
    Ref<Transform> sea;
    float maxRpm = 10000;
    bool anchorDropped = false;

    // The order matters: the ship moves first, then the sea, the visual and the cameras are
    // updated from its new position within the same step.
    void FixedUpdate() override {
        const float dt = Time::DeltaTime();
        Transform& ship = transform();
        ship.SetPosition(ship.position() + ship.forward() * (options.speed * dt));
        if (sea) {
            Vector3 p = ship.position();
            // The sea follows in jumps of 50 units, so it stays within 25 units of the ship on
            // each axis without sliding along with it. At x = 130 the ratio 2.6 rounds to 3 and
            // the plane sits at 150; at x = 120 it sits at 100.
            sea->SetPosition(Vector3(std::round(p.x / 50) * 50, 0, std::round(p.z / 50) * 50));
        }
        if (visual) {
            // Evaluated before the block below sets anchorDropped, so the step that triggers the
            // drop still reports false. With dropAnchorAt = 2, later steps report true until the
            // clock reaches 6 seconds.
            const bool anchoring = anchorDropped && Time::TimeSinceStart() - options.dropAnchorAt < 4.0;
            // A negative dropAnchorAt disables the drop, and the flag makes the trigger fire once
            // only.
            if (options.dropAnchorAt >= 0 && !anchorDropped && Time::TimeSinceStart() >= options.dropAnchorAt) {
                anchorDropped = true;
                visual->SetAnchorTrigger(AnchorPhase::Drop);
                // As at sea: the anchor camera takes over from the rig while the anchor drops.
                if (visual->anchorCamera) visual->anchorCamera->SetEnabled(true);
                if (cameras && cameras->GetActiveCamera()) cameras->GetActiveCamera()->SetEnabled(false);
            }
            const bool night = IsNightHour(options.hour);
            BoatTelemetry shown;
            // With the default rpmFraction of 0.6 and a maximum of 10000 the visual is shown 6000
            // RPM.
            shown.mainRpm = options.rpmFraction * maxRpm;
            shown.life = 100;
            shown.anchorUpdating = anchoring;
            shown.steering = 0.25f;
            shown.lightsOn = night;
            shown.inCollision = true;
            shown.speedMs = options.speed;
            BoatVisualContext context;
            context.sailing = true;
            context.isInteriorCamera = cameras && cameras->IsInteriorCamera();
            context.distanceToClosestPort = 5000;
            context.hour = options.hour;
            visual->UpdateVisual(shown, context);
        }
        if (cameras) {
            cameras->UpdateCamera(Vector3::Zero(), Vector3::Zero(), 0);
            cameras->RotateCamera(Vector2::Zero(), watchPoint.Get());
        }
    }
};

} // namespace

// Returns with ok still false when the name is no ship or its graphics carry no BoatVisual. In the
// second case the environment and the ship object have already been created and stay in the active
// scene.
ShipViewerScene BuildShipViewerScene(const ShipViewerOptions& options) {
    ShipViewerScene result;
    auto boat = Parse<BoatName>(options.boatName, true);
    if (!boat) {
        Log::Error("ShipViewer: \"" + options.boatName + "\" is not a ship.");
        return result;
    }
    // The template paths below are built from the parsed enum's own name, not from the text the
    // caller typed.
    const std::string name(ToString(*boat));
    // Comes before the lookups by path below, which need the ship templates to be registered.
    RegisterShipTemplates();
    EnvironmentStage stage = CreateEnvironmentStage(options.hour, options.quality);
    Transform* sea = stage.water && stage.water->waterPlane ? &stage.water->waterPlane->transform() : nullptr;

    // The simulated ship if its template exists, else a bare node at the waterline.
    const std::string enginePath = "Boats/Engines/" + name;
    GameObject* ship =
        Resources::HasTemplate(enginePath) ? Resources::Instantiate(enginePath) : GameObject::Create(name);
    GameObject* graphics = Resources::Instantiate("Boats/Graphics/" + name, &ship->transform());
    auto* visual = graphics ? graphics->GetComponent<BoatVisual>() : nullptr;
    if (!visual) {
        Log::Error("ShipViewer: the graphics of " + name + " have no BoatVisual.");
        return result;
    }
    Log::Info("ShipViewer: " + name + " model, " + std::to_string(ShipModelTriangleCount(*boat)) + " triangles.");
    // Null for the bare node; each value read from the engine below therefore has a fallback, such
    // as 10000 RPM, a length of 100 and a beam of 16.
    BoatEngine* engine = ship->GetComponent<BoatEngine>();
    const float maxRpm = engine ? engine->boatProperties.maxEngineRPM : 10000.0f;
    UpgradeVisual look;
    look.currentFlag = options.flag;
    visual->InitalizeBoat(look, engine ? engine->idleRPM : 100.0f, maxRpm, options.quality);
    // Container ships show their containers in the viewer (at sea they show them with a job).
    visual->ShowCargo(true);

    // The cameras look at the engine's watch point if there is one, otherwise at the ship's own
    // transform.
    Transform* watch = engine && engine->watchPoint ? engine->watchPoint.Get() : &ship->transform();
    const float length = engine ? engine->GetBoatDimmensionMare() : 100.0f;
    const float beam = engine ? engine->GetBoatDimmensionMica() : 16.0f;
    const float back = engine ? engine->GetBackFocar() : -30.0f;
    const float front = engine ? engine->GetFrontFocar() : 30.0f;

    GameObject* rig = GameObject::Create("ViewerCameras");
    auto* cameras = rig->AddComponent<CameraManager>();
    cameras->InitializeCameraManager(watch, visual->boatCameras, 0, options.quality, nullptr,
                                     ShipCameraProperties(*boat), length, beam, back, front);
    if (options.cameraIndex > 0) cameras->SwitchCamera(options.cameraIndex);
    // A three-quarter view from astern shows the whole ship.
    cameras->SetCameraAtStart(options.cameraIndex == 0 ? 128.0f : 90.0f);

    if (!options.port.empty()) {
        // The port as the sailing scene streams it in, at the chosen quality, the ship at its berth.
        auto port = Parse<AllPorts>(options.port);
        // An unknown port is logged but is not a failure: the ship stays at sea and the result is
        // still ok.
        if (!port) {
            Log::Error("ShipViewer: \"" + options.port + "\" is not a port; showing the open sea.");
        } else {
            BuildingTemplates::Register();
            GameObject* worldMap = BuildWorldMapObject(WorldContentMap(), &WorldContentPorts(), &WorldContentCoast());
            auto* ports = GameObject::Create("PortsManager")->AddComponent<PortsManager>();
            // Set before Initialize and LoadPortNow so that the port is loaded at the viewer's
            // quality.
            ports->qualityOverride = options.quality;
            ports->Initialize(worldMap);
            // Loads the port at once, because the berth is asked for on the next line and no frame
            // runs in between.
            ports->LoadPortNow(int(*port));
            if (Transform* berth = ports->GetParkingTransform(*port)) {
                Vector3 p = berth->position();
                // Only x and z are taken from the berth; the height is set to 0, the level the sea
                // plane is kept at.
                ship->transform().SetPosition(Vector3(p.x, 0, p.z));
                ship->transform().SetRotation(berth->rotation());
            }
            // Refreshed after the move, so the land is chosen for the berth and not for the spot
            // where the ship was created.
            if (auto* streamer = worldMap->GetComponent<LandTileStreamer>())
                streamer->RefreshFor(ship->transform().position());
            // The rig was set up before the ship moved, so its position and start angle are set
            // again here.
            cameras->SetCameraPosition();
            cameras->SetCameraAtStart(options.cameraIndex == 0 ? 128.0f : 90.0f);
        }
    }

    auto* driver = ship->AddComponent<ShipViewerDriver>();
    driver->options = options;
    driver->visual = visual;
    driver->cameras = cameras;
    driver->watchPoint = watch;
    driver->sea = sea;
    driver->maxRpm = maxRpm;

    result.ship = ship;
    result.visual = visual;
    result.cameras = cameras;
    result.ok = true;
    return result;
}

// Shorthand for callers without special wishes: the hour, speed, flag, quality, anchor and port
// keep the defaults of ShipViewerOptions.
int RunShipViewer(const std::string& boatName, int cameraIndex, const std::string& screenshotPath, int frames, int w,
                  int h) {
    ShipViewerOptions options;
    options.boatName = boatName;
    options.cameraIndex = cameraIndex;
    options.screenshotPath = screenshotPath;
    options.frames = frames;
    options.width = w;
    options.height = h;
    return RunShipViewer(options);
}

int RunShipViewer(const ShipViewerOptions& options) {
    // Checked before a window is opened, so an unknown ship gives 2 rather than 1. The overload
    // taking a Host has no such check and returns 1 for it.
    if (!Parse<BoatName>(options.boatName, true)) {
        std::fprintf(stderr, "portolan: \"%s\" is not a ship.\n", options.boatName.c_str());
        return 2;
    }
    HostOptions ho;
    ho.title = "Portolan ship viewer";
    ho.width = options.width;
    ho.height = options.height;
    ho.vsync = false;
    ho.resizable = false;
    ho.ui = false;
    ho.audio = false;
    std::string error;
    auto host = Host::CreateDesktop(ho, &error);
    if (!host) {
        std::fprintf(stderr, "portolan: the ship viewer: %s\n", error.c_str());
        return 1;
    }
    return RunShipViewer(*host, options);
}

int RunShipViewer(Host& host, const ShipViewerOptions& options) {
    ShipViewerScene scene = BuildShipViewerScene(options);
    if (!scene.ok) return 1;
    FrameLoop loop;
    // A count of zero or less still runs one frame, so there is a picture to capture.
    loop.frames = std::max(1, options.frames);
    host.RunFrames(loop);
    if (!options.screenshotPath.empty() && !Renderer::CaptureScreenshot(options.screenshotPath)) return 1;
    return 0;
}

} // namespace portolan
