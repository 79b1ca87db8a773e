/*
 * Builds the sea map when the popup starts, then zooms and scrolls it with the player's gestures
 * until it is closed or the game scene is loaded. Build decides once whether a voyage is running,
 * and that choice settles which buttons, pins and lines appear. Positions come in world units
 * relative to the map node and are scaled to picture units for pins, ship and routes alike. The
 * sailing controller hands over its scene and gestures through static setters, which must happen
 * before the popup starts. Zoom and scroll share zoomValue, from which the scroll limits follow.
 */
#include "ui/map/map_popup.h"

#include <algorithm>
#include <cmath>

#include "cameras/camera_input.h"
#include "common/enum_names.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/i_sailing_controller.h"
#include "ui/map/map_route_line.h"
#include "ui/map/port_name_tag.h"
#include "ui/my_button.h"
#include "ui/radar/radar_manager.h"
#include "ui/radar/radar_pictures.h"
#include "ui/screen_templates.h"
#include "ui/settings/fps_counter.h"
#include "ui/settings/settings_manager.h"
#include "ui/ui_sounds.h"
#include "world/map/sea_route.h"
#include "world/map/water_grid.h"

namespace portolan {
namespace {

// Indexed by the value of LegendSymbol, so the order must follow the enum, and a new symbol needs
// its name here. The names are also the text ids of the legend.
constexpr const char* kLegendNames[] = {"Player", "DestinationPort", "OtherPorts", "DestinationOilRig", "OtherOilRigs"};
constexpr const char* kPerformanceContent = "ObjectsForPerformanceTest";

// Drops the height y; the world's z becomes the second coordinate, as MapPosition also has it.
Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Opening

void MapPopup::Start() {
    GenericPopup::Start();
    Build();
}

void MapPopup::Build() {
    // Picture units per world unit, needed before anything is placed. By default 4150 / 40000 =
    // 0.10375 across and 2048 / 20000 = 0.1024 down, so the two axes differ slightly.
    mapXScale = mapWidth / gridWorldSize.x;
    mapYScale = mapHeight / gridWorldSize.y;
    // While a voyage runs (at sea or in the harbor screen over it) the map shows it; otherwise it
    // is the home-port choice.
    sailing_ = hasSailingScene_ && ISailingController::Current();
    // Taken as a copy, so a later ClearSailingScene leaves an open map's source as it was. In the
    // home-port choice the source is empty, which is why its members are tested before use.
    source_ = sailing_ ? sailingScene_ : RadarSource{};
    portsProperties = source_.ports ? *source_.ports : PortProperties::Load();

    if (InSailingScene()) {
        // A reader that is already set wins. If the controller gave none either, cameraInput stays
        // null and Update does nothing.
        if (!cameraInput) cameraInput = sailingGestures_;
        if (closeButton) closeButton->SetActive(true);
        if (playButton) playButton->SetActive(false);
        if (selectStartPortText) selectStartPortText->gameObject().SetActive(false);
    } else {
        if (!cameraInput) {
            cameraInput = gameObject().AddComponent<CameraInput>();
            // Remembered for OnDestroy, which disables only a reader made here.
            ownsCameraInput_ = true;
        }
        if (closeButton) closeButton->SetActive(false);
        if (playButton) playButton->SetActive(true);
        if (playText) playText->SetText(TextLoaderManager::GetText("Play"));
        if (selectStartPortText) {
            selectStartPortText->gameObject().SetActive(true);
            selectStartPortText->SetText(TextLoaderManager::GetText("SelectYourHomePort"));
        }
        if (lineRenderer) lineRenderer->gameObject().SetActive(false);
        if (seaRouteLine) seaRouteLine->gameObject().SetActive(false);
        SettingsManager* settings = FindObjectOfType<SettingsManager>(true);
        // With autoSet on, this content gives the device work to do while the player chooses;
        // OnDestroy then picks the quality from the frame rate.
        if (settings && settings->autoSet) {
            const std::string content = kPerformanceContent;
            if (Resources::HasTemplate(content))
                Resources::Instantiate(content);
            else
                Log::Info("MapPopup: no \"" + content + "\"; the harbor behind the map loads the device.");
        }
    }
    if (cameraInput) cameraInput->InitializeInput();

    GameStatusTracker* status = GameStatus();
    const std::string destination = status && status->ActiveMission() ? status->GetDestinationPort() : "";
    // Stays -1 without an active mission or a matching name, so no pin is taken for the
    // destination and DrawRoutes hides its lines.
    destinationPort = -1;
    for (std::size_t i = 0; i < portsProperties.portList.size(); ++i)
        if (!destination.empty() && portsProperties.portList[i].portName == destination) destinationPort = int(i);

    Vector2 window = scrollRect ? scrollRect->sizeDelta() : kWindowSize;
    // Half of what the scaled picture overhangs the window at zoom 1. With the default sizes that
    // is (4150 * 0.6 - 1680) / 2 = 405 across and (2048 * 0.6 - 620) / 2 = 304.4 down.
    maxWidth = (mapWidth * scale - window.x) * 0.5f;
    maxHeight = (mapHeight * scale - window.y) * 0.5f;

    if (legendText) legendText->SetText(TextLoaderManager::GetText("Legend"));
    for (LegendRow& row : legendRows)
        if (row.textDescription)
            row.textDescription->SetText(" - " + TextLoaderManager::GetText(kLegendNames[int(row.symbol)]));

    // The order matters: PlacePins finds the destination's pin and PlaceShip puts the marker in
    // place, and DrawRoutes reads both positions.
    PlacePins();
    if (zoomMap) zoomMap->transform().SetLocalScale(Vector3(kOpenZoom, kOpenZoom, 1));
    // The scroll limits follow the zoom node's real scale from the start.
    zoomValue = kOpenZoom;
    // Needs zoomValue set, because the centring is clamped with ScrollLimits.
    PlaceShip();
    DrawRoutes();
    initialized = true;
}

// Scales a point relative to the map node to picture units and ignores its height. With the
// default sizes (10000, 0, -5000) becomes (1037.5, -512).
Vector2 MapPopup::MapPosition(Vector3 mapRelative) const {
    return {mapRelative.x * mapXScale, mapRelative.z * mapYScale};
}

void MapPopup::PlacePins() {
    // The pins become children of the scrolled picture, so they move and zoom with it.
    GameObject* picture = scrollRectMap.Get();
    if (!picture) return;
    const bool sailing = InSailingScene();
    tags_.clear();
    for (std::size_t i = 0; i < portsProperties.portList.size(); ++i) {
        const PortSettings& port = portsProperties.portList[i];
        const bool isDestination = int(i) == destinationPort;
        // Before the first voyage only harbours are offered; rigs are no place to start from.
        if (!sailing && port.oilRig) continue;
        PortNameTag* tag = PortNameTag::Build(*picture, port.portName, MapPosition(port.portPosition.position));
        const Position side = PortNameTag::GetCorrectAlignament(port.portName);
        if (isDestination) {
            tag->SetPortInfo(port.portName, side, port.oilRig ? destinationOilRigSprite : destinationPinSprite,
                             destinationTagSprite, destinationTextColor, false);
            destinationPortOnMap = &tag->gameObject();
        } else {
            tag->SetPortInfo(port.portName, side, port.oilRig ? normalOilRigSprite : normalPinSprite, normalTagSprite,
                             Color::White(), !sailing);
        }
        tags_.push_back(tag);
    }
    // The destination and the ship on top of the other pins.
    if (GameObject* d = destinationPortOnMap.Get()) d->transform().SetAsLastSibling();
    if (playerBoat) playerBoat->transform().SetAsLastSibling();
}

void MapPopup::PlaceShip() {
    GameObject* marker = playerBoat.Get();
    // Both an empty function and a null ship end in hiding the marker, and the picture is then
    // left uncentred.
    Transform* ship = source_.ship ? source_.ship() : nullptr;
    if (!ship) {
        if (marker) marker->SetActive(false);
        return;
    }
    Transform* map = source_.map ? source_.map() : nullptr;
    // Port positions are stored relative to the map node, so the ship's world position is brought
    // into the same frame; without a node the origin counts as zero.
    Vector3 relative = ship->position() - (map ? map->position() : Vector3::Zero());
    Vector2 at = MapPosition(relative);
    if (marker) {
        marker->SetActive(true);
        RectTransform::Of(*marker).SetAnchoredPosition(at);
        // The heading about the world's y axis turns the marker about z with the opposite sign: 90
        // becomes -90.
        marker->transform().SetLocalRotation(Quaternion::Euler(0, 0, -ship->eulerAngles().y));
    }
    // Centre the ship, as far as the picture reaches.
    if (scrollRectMap) {
        Vector2 limits = ScrollLimits();
        // Shifting the picture by the ship's scaled position, negated, brings the ship to the
        // middle. A ship at (1037.5, -512) gives (-622.5, 307.2), within the opening limits of
        // about 685 and 408; one at x = 2075 would give -1245 and stops at -685, off centre.
        Vector2 centred = at * -scale;
        centred.x = std::clamp(centred.x, -limits.x, limits.x);
        centred.y = std::clamp(centred.y, -limits.y, limits.y);
        RectTransform::Of(*scrollRectMap).SetAnchoredPosition(centred);
    }
}

void MapPopup::DrawRoutes() {
    // Cleared before the early return, so no old route stays when there is nothing to draw.
    pathPoints.clear();
    Transform* ship = source_.ship ? source_.ship() : nullptr;
    GameObject* pin = destinationPortOnMap.Get();
    if (!InSailingScene() || !ship || !pin || destinationPort < 0) {
        if (lineRenderer) lineRenderer->gameObject().SetActive(false);
        if (seaRouteLine) seaRouteLine->gameObject().SetActive(false);
        return;
    }
    // Reads the marker as PlaceShip left it, so the straight line starts exactly at the drawn
    // ship.
    const Vector2 shipAt = playerBoat ? RectTransform::Of(*playerBoat).anchoredPosition() : Vector2{};
    if (MapRouteLine* line = lineRenderer.Get()) {
        line->gameObject().SetActive(true);
        line->SetPositions({shipAt, RectTransform::Of(*pin).anchoredPosition()});
    }
    // The way by sea runs from the ship to the berth, in the world map's own frame.
    Transform* map = source_.map ? source_.map() : nullptr;
    const Vector3 origin = map ? map->position() : Vector3::Zero();
    const std::string& name = portsProperties.portList[std::size_t(destinationPort)].portName;
    // The berth's own transform is preferred and needs the origin subtracted. The port's stored
    // position, used when there is no berth, is already relative to the map.
    destinationPortTransform = source_.berth ? source_.berth(name) : nullptr;
    Vector3 berth = destinationPortTransform
                        ? destinationPortTransform->position() - origin
                        : portsProperties.portList[std::size_t(destinationPort)].portPosition.position;
    // The search runs in world units relative to the map node; only its result is scaled to the
    // picture. An empty route leaves pathPoints empty and hides the sea line.
    std::vector<Vector2> route = SeaRoute::Find(WorldContentWaterGrid(), Flat(ship->position() - origin), Flat(berth));
    for (const Vector2& p : route)
        pathPoints.push_back({p.x * mapXScale, p.y * mapYScale});
    if (MapRouteLine* line = seaRouteLine.Get()) {
        line->gameObject().SetActive(!pathPoints.empty());
        line->SetPositions(pathPoints);
    }
    if (route.empty()) Log::Info("MapPopup: no way by sea found to " + name + "; the straight line only.");
}

// ---------------------------------------------------------------------------------------------
// Every frame

Vector2 MapPopup::ScrollLimits() const {
    // maxWidth plus half the window is half the scaled picture, and half the window divided by the
    // zoom is the part in view. Across, the default sizes give 1245 - 840 = 405 at zoom 1 and 1245
    // - 420 = 825 at zoom 2.
    Vector2 window = scrollRect ? scrollRect->sizeDelta() : kWindowSize;
    // Keeps the division below away from zero.
    float z = std::max(zoomValue, 1e-3f);
    // Never negative, because callers clamp between -limit and +limit, and std::clamp needs the
    // lower bound first. A picture smaller than the view therefore stays centred.
    return {std::max(0.0f, maxWidth + window.x * 0.5f - window.x * 0.5f / z),
            std::max(0.0f, maxHeight + window.y * 0.5f - window.y * 0.5f / z)};
}

void MapPopup::Zoom(float pinch) {
    if (!zoomMap || pinch == 0) return;
    float current = zoomMap->transform().localScale().x;
    // Fingers together are positive and zoom out: from 1.5 a pinch of 0.1 gives 1.3, while -0.5
    // would give 2.5 and stops at maxZoomIn, 2 by default.
    zoomValue = std::clamp(current - 2 * pinch, maxZoomOut, maxZoomIn);
    zoomMap->transform().SetLocalScale(Vector3(zoomValue, zoomValue, 1));
}

void MapPopup::Scroll(Vector2 drag) {
    if (!scrollRectMap) return;
    RectTransform& picture = RectTransform::Of(*scrollRectMap);
    // The gesture is a camera rotation, so its axes are crossed: y moves the picture sideways and
    // x moves it up or down. A drag of (0, 10) shifts it by -20 in x.
    Vector2 at = picture.anchoredPosition() + Vector2(drag.y * -2, drag.x * -2);
    Vector2 limits = ScrollLimits();
    zoomFactorWidth = limits.x;
    zoomFactorHeight = limits.y;
    at.x = std::clamp(at.x, -zoomFactorWidth, zoomFactorWidth);
    at.y = std::clamp(at.y, -zoomFactorHeight, zoomFactorHeight);
    if (at != picture.anchoredPosition()) picture.SetAnchoredPosition(at);
}

void MapPopup::SetSailingScene(RadarSource source) {
    // Build reads this once, when a popup starts; a map that is already open does not see a new
    // source.
    sailingScene_ = std::move(source);
    hasSailingScene_ = true;
}

void MapPopup::SetSailingGestures(CameraInput* gestures) {
    sailingGestures_ = gestures;
}

void MapPopup::ClearSailingScene() {
    // Source, flag and gestures go together, so the next map opens as the home-port choice and
    // makes its own reader.
    sailingScene_ = {};
    hasSailingScene_ = false;
    sailingGestures_ = nullptr;
}

void MapPopup::Update() {
    if (!initialized || leaving_ || !cameraInput) return;
    const CameraInputProperties& gestures = cameraInput->GetCameraInput();
    // Zoom goes first, since zooming out narrows the limits. Scroll clamps even with no drag and
    // so pulls the picture back inside them in the same frame.
    Zoom(gestures.zoomInOutCamera);
    Scroll(gestures.rotateCamera);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void MapPopup::PerformClickActionsPopup(GameObject* button, int id) {
    GenericPopup::PerformClickActionsPopup(button, id);
    // Once the game scene has been asked for, further taps are ignored, so it is not requested
    // twice.
    if (!button || leaving_) return;
    const std::string& name = button->name();
    if (name == "CloseButton") {
        UiSounds::Play(SoundNames::ButtonGenericTap);
        ClosePopup(true);
    } else if (name == "PlayButton") {
        UiSounds::Play(SoundNames::PlayButton);
        // Play leaves defaultPort as it stands; only ChooseHomePort writes it here.
        LoadSea();
    } else if (!InSailingScene() && name != CameraInput::rotateZoomCameraButton) {
        // A harbour's label chooses it as the home port; a rig is no choice.
        for (const PortSettings& port : portsProperties.portList)
            if (port.portName == name && !port.oilRig)
                if (std::optional<AllPorts> chosen = Parse<AllPorts>(name)) {
                    ChooseHomePort(*chosen);
                    return;
                }
    }
}

void MapPopup::ChooseHomePort(AllPorts port) {
    UiSounds::Play(SoundNames::ButtonGenericTap);
    // Stored before the load is requested. Without a status tracker the choice is not kept, but
    // the load still goes ahead.
    if (GameStatusTracker* status = GameStatus()) status->defaultPort = port;
    Log::Info(std::string("MapPopup: home port ") + std::string(ToString(port)) + ".");
    LoadSea();
}

void MapPopup::LoadSea() {
    // Both flags stop Update from moving the map, and leaving_ also blocks the buttons while the
    // loader takes over.
    leaving_ = true;
    initialized = false;
    if (AssetsLoaderManager* loader = AssetsLoader())
        loader->Load(std::string(ToString(SceneNames::Game)), std::string(ToString(GUIInterfaceNames::InGameInterface)),
                     InterfaceLoadingType::UseLoadingScreen);
    else
        Log::Warning("MapPopup: no screen loader to sail from.");
}

void MapPopup::BackButtonPresssed() {
    // Before the first voyage the player must choose a port or press play.
    if (!InSailingScene()) {
        // The press counts as dealt with, though the popup stays open.
        backButtonPressed = false;
        return;
    }
    UiSounds::Play(SoundNames::ButtonGenericTap);
    ClosePopup(true);
}

void MapPopup::OnDestroy() {
    // The controller's reader goes on serving its cameras.
    if (cameraInput && ownsCameraInput_) cameraInput->DisableInput();
    // The counterpart of the test content in Build: only a home-port map with autoSet on, and with
    // a frame counter present, sets the quality. sailing_ still holds the choice made at the
    // start, even if the voyage has begun or ended since.
    if (!sailing_ && FpsCounter::Existing())
        if (SettingsManager* settings = FindObjectOfType<SettingsManager>(true); settings && settings->autoSet)
            settings->ChooseQualityFromFrameRate();
    GenericPopup::OnDestroy();
}

} // namespace portolan
