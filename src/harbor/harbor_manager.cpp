/*
 * Runs the harbor stage: its sea and light, the ship on the berth and the camera that orbits it. A
 * ship change is a small state machine that InstantiateBoat starts and Update advances one step
 * per frame, because destroyed objects vanish only at the end of a frame; water is replaced in a
 * similar two-step way. Each new ship brings its size and camera properties, from which
 * SetupCamera derives an ellipse around the hull. RotateCamera then eases the camera along that
 * ellipse every frame, while MoveCameraInPosition tweens the view's values through methods
 * registered by name in Awake.
 */
#include "harbor/harbor_manager.h"

#include <any>
#include <cmath>

#include "cameras/camera_input.h"
#include "cameras/generic_camera_script.h"
#include "common/player_state_lookup.h"
#include "common/screen_names.h"
#include "environment/day_time_light_properties.h"
#include "environment/water_manager.h"
#include "environment/weather_manager.h"
#include "harbor/boat_visual.h"
#include "harbor/harbor_lights.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "ui/i_sailing_controller.h"
#include "ui/tween_manager.h"

namespace portolan {

namespace {

/// The harbor's own sea reaches past its fog.
constexpr float kHarborSeaHalfSize = 3000.0f;
/// Hour of the harbor's own light when no voyage runs.
constexpr float kNoon = 12.0f;
// Euler angles in degrees, not a direction vector: 40 about x and 50 about y. The voyage's sun and
// the harbor's own light both take them.
const Vector3 kLightDirection(40.0f, 50.0f, 0.0f);

// Falls back to default settings both when there is no player state and when the state holds no
// settings yet.
SettingsProperties SettingsOfState(GameStatusTracker* status) {
    return status ? status->savedGameProperties.settings.value_or(SettingsProperties{}) : SettingsProperties{};
}

void SetActiveAll(const std::vector<Ref<GameObject>>& objects, bool on) {
    for (const Ref<GameObject>& object : objects)
        if (object && object->activeSelf() != on) object->SetActive(on);
}

// The position is in the parent's local space, so nodes hung on the ship model move and turn with
// it.
Transform* MakeChild(Transform& parent, const char* name, const Vector3& local) {
    GameObject* node = GameObject::Create(name, &parent);
    node->transform().SetLocalPosition(local);
    return &node->transform();
}

} // namespace

// The lookup is kept once it succeeds and tried again on each call while it fails, so callers must
// still expect null.
GameStatusTracker* HarborManager::GameStatus() {
    if (!gameStatus) gameStatus = FindPlayerState();
    return gameStatus.Get();
}

// An empty result means no voyage is running, which is different from hour 0. SetLight and
// FinishExchange both branch on that.
std::optional<float> HarborManager::SailingHour() {
    if (ISailingController* sailing = ISailingController::Current()) return sailing->HourOfDay();
    return std::nullopt;
}

void HarborManager::Awake() {
    // The first manager to wake keeps the static references; a later one does not replace them.
    if (!instance_) instance_ = this;
    if (!current_) current_ = this;
    // Tweens reach these setters by string. The value must hold exactly a float: an int or a
    // double fails the cast and is ignored without a message.
    auto bind = [this](const char* name, void (HarborManager::*update)(float)) {
        RegisterMethod(name, [this, update](const std::any& value) {
            if (const float* v = std::any_cast<float>(&value)) (this->*update)(*v);
        });
    };
    // These seven names must equal the method strings in MoveCameraInPosition, or the matching
    // part of the view would not move.
    bind("UpdateRadius", &HarborManager::UpdateRadius);
    bind("UpdateSemiaxaMare", &HarborManager::UpdateSemiaxaMare);
    bind("UpdateSemiaxaMica", &HarborManager::UpdateSemiaxaMica);
    bind("UpdateSemiaxaMareHeight", &HarborManager::UpdateSemiaxaMareHeight);
    bind("UpdateSemiaxaMicaHeight", &HarborManager::UpdateSemiaxaMicaHeight);
    bind("UpdateLookAtPointHeight", &HarborManager::UpdateLookAtPointHeight);
    bind("UpdateBackFocarZ", &HarborManager::UpdateBackFocarZ);
}

void HarborManager::Start() {
    // Read before LoadWater, which picks the water template by currentQuality.
    currentQuality = SettingsOfState(GameStatus()).quality.qualityLevel;
    LoadWater();
    SetHarborQuality(currentQuality);
    cameraInput = gameObject().AddComponent<CameraInput>();
    cameraInput->InitializeInput();
    // Nobody asked for a ship yet (the title asks for its own): the berth shows the player's.
    if (!boatOnBerth_ && !instantiateRun && !ISailingController::Current())
        if (GameStatusTracker* status = GameStatus()) InstantiateBoat(status->SelectedBoat(), true);
}

// Only the manager that is registered clears the references, so destroying a second one leaves the
// first in place.
void HarborManager::OnDestroy() {
    if (instance_ == this) instance_.Reset();
    if (current_ == this) current_.Reset();
}

// ---- quality, water, light ------------------------------------------------------------------

void HarborManager::SetHarborQuality(QualityLevel quality) {
    // The sets add up: Low shows only the first, High all three and a level in between the first
    // two.
    SetActiveAll(lowQualityObjects, true);
    SetActiveAll(mediumQualityObjects, quality != QualityLevel::Low);
    SetActiveAll(highQualityObjects, quality == QualityLevel::High);
    // Fog is a global render setting, so it is changed only while the harbor's own scene is
    // active; over a voyage the sea's fog stays.
    Scene* scene = SceneManager::GetActiveScene();
    if (scene && scene->name() == ToString(SceneNames::Harbor)) RenderSettings::fog = quality != QualityLevel::Low;
}

void HarborManager::RefreshScene(QualityLevel quality) {
    if (quality == currentQuality) return;
    currentQuality = quality;
    // With water already present this only removes it; the surface for the new quality appears on
    // a later Update.
    LoadWater();
    SetHarborQuality(quality);
    if (boatVisual) boatVisual->PrepareBoatForHarbor(quality);
    // The remembered light state is applied again after the ship has been prepared for the new
    // quality.
    ApplyNightLights(lightsOn_);
}

// Null while one surface has been removed and the next is not yet built.
GameObject* HarborManager::Water() const {
    return waterPlane.Get();
}

// Works in two calls. The first destroys the old surface and sets waterPending_; Update then calls
// again, finds waterPlane empty and builds the new one. With no old surface, a single call does it
// all.
void HarborManager::LoadWater() {
    // The old surface goes at the end of this frame and the new one comes the frame after.
    if (waterPlane) {
        Destroy(waterPlane.Get());
        waterPlane.Reset();
        waterPending_ = true;
        return;
    }
    // The game's sea surface of the harbor's quality, stretched past the harbor's fog.
    RegisterWaterTemplates();
    GameObject* water =
        Resources::Instantiate("Water/" + std::string(ToString(WaterTiles(int(currentQuality)))), &transform());
    // waterPending_ keeps its value on failure, so a replacement is tried again next frame, while
    // a failed first load is not.
    if (!water) return;
    water->transform().SetLocalPosition(Vector3::Zero());
    water->transform().SetLocalEulerAngles({0.01f, 0.01f, 0});
    // 3000 / 2600 is about 1.15, applied to x and z only, so the surface grows wider without
    // growing taller.
    const float stretch = kHarborSeaHalfSize / 2600.0f;
    water->transform().SetLocalScale({stretch, 1, stretch});
    waterPlane = water;
    waterPending_ = false;
    // Must come after waterPlane is set, since SetLight works on that surface and returns if there
    // is none.
    SetLight();
}

// Picks the light properties, hour and storm value from the voyage or, without one, from a light
// of the harbor's own, then applies them to the water. Without light properties the water keeps
// the look it has.
void HarborManager::SetLight() {
    GameObject* water = Water();
    if (!water) return;
    DayTimeLightProperties* light = nullptr;
    float hour = kNoon, storm = 1;
    if (std::optional<float> sailing = SailingHour()) {
        // The voyage's sky and sun stay; only the harbor's water takes the voyage's hour.
        if (Light* sun = Light::Active()) sun->transform().SetEulerAngles(kLightDirection);
        if (WeatherManager* weather = WeatherManager::Current()) {
            light = weather->GetDayTimeLightProperties();
            storm = weather->GetDistanceFromStorm();
        }
        hour = *sailing;
    } else {
        // Built on first need and then kept, so later calls reuse it. The angles are set after
        // Initialize, so they are the ones that stand.
        if (!ownLight_) {
            RegisterEnvironmentTemplates();
            ownLight_ = Resources::Instantiate("Light/Game_Directional_Light", &transform());
            if (auto* own = ownLight_ ? ownLight_->GetComponent<DayTimeLightProperties>() : nullptr)
                own->Initialize(kNoon, 1, currentQuality);
            if (ownLight_) ownLight_->transform().SetEulerAngles(kLightDirection);
        }
        light = ownLight_ ? ownLight_->GetComponent<DayTimeLightProperties>() : nullptr;
    }
    if (!light) return;
    // Used only if the water carries no WaterPlane to supply its own value.
    float glossiness = 0.6f;
    if (auto* plane = water->GetComponent<WaterPlane>()) {
        plane->dayTimeLightProperties = light;
        glossiness = plane->glossiness;
    }
    if (auto* renderer = water->GetComponent<MeshRenderer>(); renderer && renderer->sharedMaterial())
        WaterPlane::ApplyLook(*renderer->sharedMaterial(), *light, hour, storm, glossiness);
}

void HarborManager::ShowHarbor(bool val) {
    if (gameObject().activeSelf() != val) gameObject().SetActive(val);
    // The voyage's hour may have moved on while the stage was hidden, so the light is worked out
    // again at every showing.
    if (val) SetLight();
}

void HarborManager::ApplyNightLights(bool on) {
    // Remembered so that RefreshScene can restore the same state after a quality change.
    lightsOn_ = on;
    if (boatVisual) boatVisual->ActivateLights(on);
    if (spotLight && spotLight->activeSelf() != on) spotLight->SetActive(on);
    if (lampMaterial) lampMaterial->SetFloat("_Emission", on ? 1.0f : 0.0f);
}

// ---- the ship on the berth ------------------------------------------------------------------

BoatVisual* HarborManager::GetBoatVisual() const {
    return boatVisual.Get();
}

// Returns the ship that stood on the berth before the request, or null, never the new one. While
// an old ship has to go, the new one is built a frame later at the earliest and is then found
// through GetBoatVisual.
BoatVisual* HarborManager::InstantiateBoat(BoatName boatName, bool firstEnter) {
    currentBoat = boatName;
    BoatVisual* shown = boatVisual.Get();
    // There is one waiting slot, so a newer request replaces the older, but a wish for the
    // starting camera is kept: (A, true) followed by (B, false) leaves (B, true).
    if (instantiateRun) {
        // Two quick presses: the berth would keep the first ship while the panel shows the
        // second. The latest request runs once this exchange ends.
        pending_ = std::make_pair(boatName, firstEnter || (pending_ && pending_->second));
        return shown;
    }
    instantiateRun = true;
    firstEnter_ = firstEnter;
    exchange_ = Exchange::RemoveOld;
    // The first step runs right here; the stamp keeps Update from running the second in the same
    // frame.
    exchangeFrame_ = Time::FrameCount();
    RunExchange();
    return shown;
}

// With a ship on the berth, frame N removes it, N+1 builds the new one and N+2 finishes. An empty
// berth builds in frame N and finishes in N+1.
void HarborManager::RunExchange() {
    switch (exchange_) {
    case Exchange::Idle:
        return;
    case Exchange::RemoveOld:
        if (instantiateBoatPoint && instantiateBoatPoint->childCount() > 0) {
            Destroy(&instantiateBoatPoint->GetChild(0)->gameObject());
            // Every reference to the old ship is dropped along with it, so code that runs before
            // the build sees an empty berth instead of a dying object.
            boatVisual.Reset();
            boatObject.Reset();
            target.Reset();
            boatOnBerth_.reset();
            exchange_ = Exchange::Build;
            return;
        }
        exchange_ = Exchange::Build;
        // Nothing was destroyed, so there is no end of frame to wait for.
        [[fallthrough]];
    case Exchange::Build:
        BuildBoat();
        // Set even if no ship could be built, so the exchange still ends and a waiting request
        // gets its turn.
        exchange_ = Exchange::Finish;
        return;
    case Exchange::Finish:
        FinishExchange();
        return;
    }
}

void HarborManager::BuildBoat() {
    if (!instantiateBoatPoint) {
        Log::Error("HarborManager: the stage has no berth; no ship is shown.");
        return;
    }
    const std::string name(ToString(currentBoat));
    // The simulation template only lends its size; it is built inert under a hidden holder.
    GameObject* holder = GameObject::Create("EngineProbe", &transform());
    // Hidden before the engine is put in, so the engine never becomes active in the scene.
    holder->SetActive(false);
    // These stay 0 if the engine template is missing; the orbit then rests on the distances in the
    // camera properties alone.
    float length = 0, width = 0, backFocus = 0;
    if (GameObject* engineObject = Resources::Instantiate("Boats/Engines/" + name, &holder->transform())) {
        if (BoatEngine* engine = engineObject->GetComponent<BoatEngine>()) {
            length = engine->GetBoatDimmensionMare();
            width = engine->GetBoatDimmensionMica();
            backFocus = engine->GetBackFocar();
        }
    }
    GameObject* model = Resources::Instantiate("Boats/Graphics/" + name, instantiateBoatPoint.Get());
    if (model) {
        boatObject = model;
        boatVisual = model->GetComponent<BoatVisual>();
        // Lowers the model until its marker lies at berth height. A marker at y 1.5 with a model
        // scale of 2 gives 3, so the model goes to y -3.
        float waterline = 0;
        if (boatVisual && boatVisual->instinatiatePosition)
            waterline = boatVisual->instinatiatePosition->localPosition().y * model->transform().localScale().y;
        model->transform().SetLocalPosition({0, -waterline, 0});
        model->transform().SetLocalRotation(Quaternion::Identity());
        if (boatVisual) boatVisual->PrepareBoatForHarbor(currentQuality);
        // The target and both dimensions must be set before SetupCamera, which dereferences the
        // one and computes with the others.
        target = &model->transform();
        boatDimmensionMare = length;
        boatDimmensionMica = width;
        SetupCamera(backFocus);
        if (GameStatusTracker* status = GameStatus(); status && boatVisual)
            if (std::optional<UpgradeVisual> look = status->GetMyBoatVisualUpgrade(currentBoat))
                boatVisual->UpdateVisualUpgrades(*look);
        // Set only once a model exists; after a failed build the berth still counts as empty.
        boatOnBerth_ = currentBoat;
    }
    // The sizes are already copied, so the probe can go at once instead of lasting until the end
    // of the frame.
    DestroyImmediate(holder);
}

void HarborManager::FinishExchange() {
    // Only a first entry jumps to the starting view; after other exchanges the camera glides over
    // from where it is.
    if (firstEnter_) SetCameraAtStart();
    std::optional<float> hour = SailingHour();
    // Without a voyage the lights stay off. With one, hour 21.5 turns them on, while exactly 20
    // and exactly 7 leave them off.
    ApplyNightLights(hour && HarborLightsOn(*hour));
    // Must be cleared before the waiting request is started below, or InstantiateBoat would only
    // queue it again.
    instantiateRun = false;
    exchange_ = Exchange::Idle;
    if (pending_) {
        auto [boat, firstEnter] = *pending_;
        pending_.reset();
        InstantiateBoat(boat, firstEnter);
    }
}

// ---- the camera -----------------------------------------------------------------------------

void HarborManager::SetupCamera(float backFocus) {
    camProperties = CameraHarborProperties::Load(CameraHarborProperties::PathOf(currentBoat));
    const CameraHarborProperties& p = camProperties;
    initialInputZoom = p.maxZoomOut / 2;
    initialSemiaxaMareHeight = p.heightSemiaxaMare;
    initialSemiaxaMicaHeight = p.heightSemiaxaMica;
    maxRotationOnX = p.maxRotationsOnX;
    defaultAngle = p.defaultAngle;
    textAngle = p.textAngle;
    frontAngleLimit = p.frontAngleLimit;
    backAngleLimit = p.backAngleLimit;
    // Half the hull, plus the distance, plus half the zoom range: length 200, distance 50 and
    // maxZoomOut 40 give 100 + 50 + 20 = 170.
    initialSemiaxaMare = boatDimmensionMare / 2 + p.distanceSemiaxaMare + initialInputZoom;
    initialSemiaxaMica = boatDimmensionMica / 2 + p.distanceSemiaxaMica + initialInputZoom;
    // The models are built in metres, so the foci are the engine's own points.
    backFocar = defaultBackFocarZ = backFocus;
    // The foci mirror each other about the ship's origin. RotateCamera expects the back one at the
    // lower z, for example -60 and 60.
    frontFocar = -backFocus;
    heightSemiaxaMare = initialSemiaxaMareHeight;
    heightSemiaxaMica = initialSemiaxaMicaHeight;
    lookAtPointHeight = defaultLookAtPointHeight = p.lookAtPointHeight;
    Transform& model = *target;
    // The first node's height sets the camera's height; the second is the point the camera aims
    // at. Both slide along the keel in RotateCamera.
    lookAtFocarPosition = MakeChild(model, "LookAtFocarPosition", {0, heightSemiaxaMare, frontFocar});
    lookAtFocarRotation = MakeChild(model, "LookAtFocarRotation", {0, lookAtPointHeight, frontFocar});
    cameraPositonInBoat = MakeChild(model, "CameraPositionInBoat", Vector3::Zero());
    // Despite its name, radius holds the orbit angle in degrees; the semiaxa values hold the
    // distances.
    radius = defaultAngle;
    semiaxaMare = initialSemiaxaMare;
    semiaxaMica = initialSemiaxaMica;
}

// Turns an orbit angle into a world position around the berth. With heading 0 and semi-axes 80
// across and 170 along, angle 0 gives x + 80 and angle 90 gives z - 170. The height comes from
// lookAtFocarPosition, or from the berth if there is no such node.
Vector3 HarborManager::EllipsePoint(float angle) const {
    const Vector3 p = instantiateBoatPoint ? instantiateBoatPoint->position() : Vector3::Zero();
    const float heading = instantiateBoatPoint ? instantiateBoatPoint->eulerAngles().y : 0.0f;
    const float a = angle * Mathf::Deg2Rad;
    const float u = semiaxaMica * std::cos(a);
    const float v = -semiaxaMare * std::sin(a);
    // The heading is negated because a positive yaw turns +z towards +x, the opposite way to this
    // rotation formula. At heading 90 the long axis comes to lie along world x.
    const float c = std::cos(-heading * Mathf::Deg2Rad);
    const float s = std::sin(-heading * Mathf::Deg2Rad);
    const float y = lookAtFocarPosition ? lookAtFocarPosition->position().y : p.y;
    return {p.x + u * c - v * s, y, p.z + v * c + u * s};
}

void HarborManager::SetCameraAtStart() {
    if (!cameraHarbor || !lookAtFocarRotation) return;
    // Placed without easing, and before LookAt, because the aim depends on where the camera
    // stands.
    cameraHarbor->SetPosition(EllipsePoint(radius));
    cameraHarbor->LookAt(lookAtFocarRotation->position());
}

// x changes the camera's height and y its angle on the orbit. It has to run every frame even
// without a drag, since the easing towards the goal happens here.
void HarborManager::RotateCamera(float x, float y) {
    if (!cameraHarbor || !target || !lookAtFocarPosition || !lookAtFocarRotation || !cameraPositonInBoat) return;
    // The harbor is mostly shown over a paused voyage: its camera runs on real frames.
    const float dt = Time::UnscaledDeltaTime();

    // Drags of 0.05 or less count as none. A drag of 10 adds 10 * 0.96 / 20 = 0.48 to both
    // heights.
    const float dx = std::fabs(x) > 0.05f ? x * 0.96f / 20.0f : 0.0f;
    heightSemiaxaMare += dx;
    heightSemiaxaMica += dx;
    // In the default view a drag can only raise the camera from its initial height by up to
    // maxRotationOnX: 10 with a limit of 25 allows 10 to 35. The close views skip this limit.
    if (currentCameraPosition == CameraPosition::Default) {
        heightSemiaxaMica =
            Mathf::Clamp(heightSemiaxaMica, initialSemiaxaMicaHeight, initialSemiaxaMicaHeight + maxRotationOnX);
        heightSemiaxaMare =
            Mathf::Clamp(heightSemiaxaMare, initialSemiaxaMareHeight, initialSemiaxaMareHeight + maxRotationOnX);
    }

    const float dy = std::fabs(y) > 0.05f ? y * 0.96f / -20.0f : 0.0f;
    const float oldRadius = radius;
    // The remainder keeps its sign, so negative angles work. The clamp needs backAngleLimit to be
    // no greater than frontAngleLimit.
    radius = Mathf::Clamp(std::fmod(radius + dy, 360.0f), backAngleLimit, frontAngleLimit);
    const float sample = Mathf::Lerp(oldRadius, radius, 10 * dt);

    const Quaternion aim = Quaternion::LookRotation(lookAtFocarRotation->position() - cameraHarbor->position());
    // The camera covers a share of the remaining way, about 1/30 per frame at 60 frames a second.
    // The clamp keeps a long frame from overshooting: 0.6 s would give 1.2.
    cameraHarbor->SetPosition(Vector3::Lerp(cameraHarbor->position(), EllipsePoint(sample), Mathf::Clamp01(2 * dt)));
    cameraHarbor->SetRotation(Quaternion::Slerp(cameraHarbor->rotation(), aim, Mathf::Clamp01(2 * dt)));

    // The camera's place along the keel in the ship's own axes, which Update writes just before
    // this call.
    const float z = cameraPositonInBoat->localPosition().z;
    float h = heightSemiaxaMica;
    float slide = z;
    // Between the foci the look-at point follows the camera's z; beyond a focus it stops there and
    // the height grows towards the ellipse's end. With the focus at -60 and a semi-axis of 170 the
    // span is 110, so z -115 gives half of heightSemiaxaMare and z -170 all of it.
    if (z < backFocar) {
        const float span = semiaxaMare + backFocar;
        h = span != 0 ? std::fabs(z - backFocar) * heightSemiaxaMare / span : heightSemiaxaMare;
        slide = backFocar;
    } else if (z > frontFocar) {
        const float span = semiaxaMare - frontFocar;
        h = span != 0 ? (z - frontFocar) * heightSemiaxaMare / span : heightSemiaxaMare;
        slide = frontFocar;
    }
    // Just past a focus the ratio is near 0, so the height is held to at least the lower of the
    // two. Either one may be the larger, hence min and max.
    h = Mathf::Clamp(h, std::min(heightSemiaxaMica, heightSemiaxaMare), std::max(heightSemiaxaMica, heightSemiaxaMare));
    const Vector3 at = lookAtFocarPosition->localPosition();
    const float step = Mathf::Clamp01(10 * dt);
    // Both nodes get the same z, so the height point and the aim point stay together along the
    // ship.
    const float newZ = Mathf::Lerp(at.z, slide, step);
    lookAtFocarPosition->SetLocalPosition({at.x, Mathf::Lerp(at.y, h, step), newZ});
    const Vector3 look = lookAtFocarRotation->localPosition();
    lookAtFocarRotation->SetLocalPosition({look.x, lookAtPointHeight, newZ});
}

void HarborManager::MoveCameraInPosition(CameraPosition posEnum) {
    // Asking for the current view again starts no new tweens.
    if (posEnum == currentCameraPosition) return;
    currentCameraPosition = posEnum;
    const CameraHarborProperties& p = camProperties;
    const float l = boatDimmensionMare, w = boatDimmensionMica;
    struct Goal {
        const char* method;
        float from, to;
    };
    // The array starts uninitialised and the loop below reads all seven entries, so a new view
    // must fill every one.
    Goal goals[7];
    switch (posEnum) {
    case CameraPosition::Default:
        goals[0] = {"UpdateRadius", radius, defaultAngle};
        goals[1] = {"UpdateSemiaxaMare", semiaxaMare, initialSemiaxaMare};
        goals[2] = {"UpdateSemiaxaMica", semiaxaMica, initialSemiaxaMica};
        // The heights start from the initial values, not from the live ones that a drag changes.
        goals[3] = {"UpdateSemiaxaMareHeight", initialSemiaxaMareHeight, p.heightSemiaxaMare};
        goals[4] = {"UpdateSemiaxaMicaHeight", initialSemiaxaMicaHeight, p.heightSemiaxaMica};
        goals[5] = {"UpdateLookAtPointHeight", lookAtPointHeight, defaultLookAtPointHeight};
        goals[6] = {"UpdateBackFocarZ", backFocar, defaultBackFocarZ};
        break;
    case CameraPosition::Body:
        goals[0] = {"UpdateRadius", radius, textAngle};
        // Both axes are measured from the hull, so the clearance is equal at the ends and abeam:
        // length 200 and textDistance 30 give 130.
        goals[1] = {"UpdateSemiaxaMare", semiaxaMare, l / 2 + p.textDistance};
        goals[2] = {"UpdateSemiaxaMica", semiaxaMica, w / 2 + p.textDistance};
        goals[3] = {"UpdateSemiaxaMareHeight", initialSemiaxaMareHeight, p.textHeight};
        goals[4] = {"UpdateSemiaxaMicaHeight", initialSemiaxaMicaHeight, p.textHeight};
        goals[5] = {"UpdateLookAtPointHeight", lookAtPointHeight, p.textLookAtPointHeight};
        goals[6] = {"UpdateBackFocarZ", backFocar, defaultBackFocarZ};
        break;
    case CameraPosition::Flag:
        goals[0] = {"UpdateRadius", radius, p.flagAngle};
        goals[1] = {"UpdateSemiaxaMare", semiaxaMare, initialSemiaxaMare + p.flagDistance};
        goals[2] = {"UpdateSemiaxaMica", semiaxaMica, w / 2 + p.flagDistance};
        goals[3] = {"UpdateSemiaxaMareHeight", initialSemiaxaMareHeight, p.flagHeight};
        goals[4] = {"UpdateSemiaxaMicaHeight", initialSemiaxaMicaHeight, p.flagHeight};
        goals[5] = {"UpdateLookAtPointHeight", lookAtPointHeight, p.flagLookAtPointHeight};
        goals[6] = {"UpdateBackFocarZ", backFocar, p.backFocarZ};
        // Only this view moves the back focus, which shifts how far aft the look-at point can
        // slide; the other two bring it back to its default.
        break;
    }
    TweenManager tweens;
    for (const Goal& goal : goals)
        tweens.ValueTo(&gameObject(), goal.from, goal.to, kFramingSeconds, goal.method);
}

// ---- every frame ----------------------------------------------------------------------------

void HarborManager::Update() {
    // Comes before the exchange check, so a water replacement goes on while ships are being
    // changed.
    if (waterPending_) LoadWater();
    if (instantiateRun) {
        // One step a frame: what a step destroys is gone only at the end of its frame.
        if (Time::FrameCount() > exchangeFrame_) {
            exchangeFrame_ = Time::FrameCount();
            RunExchange();
        }
        // No camera or buoyancy work during an exchange, because the ship and its camera nodes may
        // be gone.
        return;
    }
    if (!cameraHarbor || !target) return;
    cameraPositonInBoat->SetPosition(cameraHarbor->position());
    Vector2 drag = cameraInput ? cameraInput->GetCameraInput().rotateCamera : Vector2::Zero();
    RotateCamera(drag.x, drag.y);
    // The orbit stands off the largest hulls by hundreds of metres: the near plane goes out with
    // it, so their far end keeps its depth resolution.
    if (Camera* camera = cameraHarbor->gameObject().GetComponent<Camera>()) {
        // The camera's own near plane is stored once, before the first overwrite; read again
        // later, it would be the already enlarged value.
        if (harborNearPlane_ <= 0) harborNearPlane_ = camera->nearClipPlane;
        camera->nearClipPlane = GenericCameraScript::NearPlaneFor(
            Vector3::Distance(cameraHarbor->position(), target->position()), harborNearPlane_);
    }
    if (boatVisual) boatVisual->Buoyancy();
}

} // namespace portolan
