/*
 * Runs the radar: Initialize turns the port list into pins, and Update spins the sweep and calls
 * Refresh at intervals. Refresh shifts and turns the map, places the pins, takes up the running
 * job's destination and then updates distance, arrow and label. World x and z become map x and y
 * through two scales set in Initialize, so nothing may be placed before it has run. The
 * destination fields change together in SetDestination and RemoveDestinationImage, and
 * destinationIndex_ points into pins_.
 */
#include "ui/radar/radar_manager.h"

#include <algorithm>
#include <cctype>

#include "common/general_functions.h"
#include "common/player_state_lookup.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "state/game_status_tracker.h"
#include "world/my_map_name.h"
#include "world/port_properties.h"

namespace portolan {

std::string RadarManager::DisplayName(const std::string& portName) {
    std::string name = GeneralFunctions::AddSpaceInString(portName);
    // The cast to unsigned char matters: std::toupper is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (MyMapName::Applies()) {
        // Looked up by the spaced, upper-case form, so this must follow both steps above. A port
        // without an entry keeps its Latin name.
        std::string_view chinese = MyMapName::ChineseNameFor(name);
        if (!chinese.empty()) return std::string(chinese);
    }
    return name;
}

void RadarManager::Initialize(RadarSource source) {
    source_ = std::move(source);
    portLimitinKm = kPortLimit;
    // Starts the timer full, so the first Update that is not paused refreshes at once.
    elapsedTimeToRefresh = timeToRefresh;
    // With the default sizes this is 4150 / 40000 = 0.10375 map units per world unit, so a port at
    // x 10000 lies 1037.5 from the map's middle. The vertical scale differs slightly: 2048 / 20000
    // = 0.1024.
    mapXScale = mapWidth / gridWorldSize.x;
    mapYScale = mapHeight / gridWorldSize.y;
    if (GameStatusTracker* status = FindPlayerState(); status && status->DockingMode() != DockingMode::None)
        portLimitReached = true;

    // Makes a repeated call start afresh: old pin objects go, and the destination is cleared with
    // them because its index would refer to the emptied list.
    for (Pin& pin : pins_)
        if (GameObject* o = pin.object.Get()) Destroy(o);
    pins_.clear();
    destinationIndex_ = -1;
    destinationPort_ = nullptr;
    destinationPortTransform_ = nullptr;
    destinationName_.clear();

    // Pins go beside the zoom node, not under it; as its children they would turn and scale with
    // the map.
    GameObject* overlay = zoomMap ? &zoomMap->transform().parent()->gameObject() : nullptr;
    if (!source_.ports || !overlay) {
        Log::Warning("RadarManager: no ports or no radar picture; the radar shows no pins.");
    } else {
        pins_.reserve(source_.ports->portList.size());
        for (const PortSettings& port : source_.ports->portList) {
            Pin pin;
            pin.name = port.portName;
            pin.oilRig = port.oilRig;
            pin.mapPosition = {port.portPosition.position.x * mapXScale, port.portPosition.position.z * mapYScale};
            GameObject* object = CreateUiObject(port.portName, *overlay);
            RectTransform::Of(*object).SetFixed({0.5f, 0.5f}, {0, 0}, {26, 26});
            auto* image = object->AddComponent<Image>();
            image->sprite = port.oilRig ? normalOilRigSprite : normalPinSprite;
            image->raycastTarget = false;
            // Stays hidden until a refresh finds the pin on the disc.
            object->SetActive(false);
            pin.object = object;
            pin.image = image;
            pins_.push_back(std::move(pin));
        }
        // The ship marker, arrow and sweep stay on top of the pins.
        for (const Ref<GameObject>& top : {radarDestination, playerOnRadar, radarScan})
            if (GameObject* o = top.Get(); o && o->transform().parent() == &overlay->transform())
                o->transform().SetAsLastSibling();
    }
    label_.reserve(64);
    initialized = true;
}

float RadarManager::ZoomScale() const {
    return zoomMap ? zoomMap->transform().localScale().x : 1.0f;
}

bool RadarManager::ArrowShown() const {
    return radarDestination && radarDestination->activeSelf();
}

void RadarManager::ZoomMap(int val) {
    if (!zoomMap) return;
    Refresh();
    // Steps of 0.5 by default: from 1, +1 gives 1.5, and at 2 another +1 changes nothing.
    float scale = std::clamp(ZoomScale() + float(val) * zoomVal, minZoomVal, maxZoomVal);
    zoomMap->transform().SetLocalScale(Vector3(scale, scale, 1));
    // Pins do not inherit the node's scale, so they are placed again now rather than at the next
    // timed refresh.
    Refresh();
}

void RadarManager::Update() {
    // A pause stops both the sweep and the refresh timer.
    if (!initialized || (source_.paused && source_.paused())) return;
    const float dt = Time::DeltaTime();
    if (radarScan) {
        Transform& sweep = radarScan->transform();
        float z = sweep.localEulerAngles().z + kSweepDegreesPerSecond * dt;
        sweep.SetLocalRotation(Quaternion::Euler(0, 0, z));
    }
    elapsedTimeToRefresh += dt;
    if (elapsedTimeToRefresh >= timeToRefresh) {
        // Restarts from zero and drops the excess, so a long frame causes one refresh, not
        // several. At 0.03 s a frame, a refresh comes on the fourth, after 0.12 s.
        elapsedTimeToRefresh = 0;
        Refresh();
    }
}

Vector2 RadarManager::ShipMapPosition(const Transform& ship) const {
    Vector3 at = ship.position();
    Vector3 origin = Vector3::Zero();
    if (source_.map)
        if (Transform* map = source_.map()) origin = map->position();
    // Measured from the map node, which may have moved: a ship at x 10500 with the node at 500
    // counts as 10000. Port positions need no such correction, being relative to the map already.
    return {(at.x - origin.x) * mapXScale, (at.z - origin.z) * mapYScale};
}

void RadarManager::Refresh() {
    if (!initialized) return;
    Transform* ship = source_.ship ? source_.ship() : nullptr;
    if (!ship) return;
    const Vector2 shipOnMap = ShipMapPosition(*ship);
    const float heading = ship->eulerAngles().y;
    const float scale = ZoomScale();

    // Brings the ship's point of the picture onto the zoom node's centre, so that turning and
    // scaling leave the ship in the middle.
    if (scrollRectMap) RectTransform::Of(*scrollRectMap).SetAnchoredPosition(-shipOnMap);
    if (zoomMap) zoomMap->transform().SetLocalRotation(Quaternion::Euler(0, 0, heading));

    // Pins sit where the turned and scaled map puts their port, but keep their own size and upright.
    const Affine2D toRadar = Affine2D::Rotate(heading) * Affine2D::Scale({scale, scale});
    for (Pin& pin : pins_) {
        GameObject* object = pin.object.Get();
        if (!object) continue;
        Vector2 at = toRadar.ApplyVector(pin.mapPosition - shipOnMap);
        // Stored for hidden pins too: ShowDistance needs the destination's place most when it is
        // off the disc.
        pin.radarPosition = at;
        bool onDisc = at.Magnitude() <= radarRadius;
        if (object->activeSelf() != onDisc) object->SetActive(onDisc);
        if (onDisc) RectTransform::Of(*object).SetAnchoredPosition(at);
    }

    GameStatusTracker* status = FindPlayerState();
    const bool jobRunning = status && status->ActiveMission() && !(source_.jobComplete && source_.jobComplete());
    // Also true after RemoveDestinationImage while the job still runs, so the destination is then
    // picked up again. When no job runs, the present one stays until it is removed.
    if (jobRunning && (!destinationPort_ || destinationName_ != status->GetDestinationPort()))
        SetDestination(status->GetDestinationPort());

    if (destinationPort_ && destinationPortTransform_) {
        ShowDistance(*ship);
    } else {
        // A destination without a berth ends here too: its pin is highlighted, but there is
        // nothing to measure or point at.
        if (radarDestination && radarDestination->activeSelf()) radarDestination->SetActive(false);
        SetLabel("-");
    }
}

void RadarManager::SetDestination(const std::string& name) {
    // A different destination while one is still shown: the old one is finished with.
    if (destinationPort_ && destinationName_ != name) RemoveDestinationImage();
    destinationName_ = name;
    destinationIndex_ = -1;
    for (std::size_t i = 0; i < pins_.size(); ++i)
        if (pins_[i].name == name) destinationIndex_ = int(i);
    // destinationPort_ is still null here, so the next refresh of a running job tries the name
    // again.
    if (destinationIndex_ < 0) {
        Log::Warning("RadarManager: no pin for the destination \"" + name + "\".");
        return;
    }
    Pin& pin = pins_[std::size_t(destinationIndex_)];
    destinationPort_ = pin.object;
    if (Image* image = pin.image.Get()) image->sprite = pin.oilRig ? destinationOilRigSprite : destinationPinSprite;
    if (GameObject* object = pin.object.Get()) RectTransform::Of(*object).SetSizeDelta({34, 34});
    destinationPortTransform_ = source_.berth ? source_.berth(name) : nullptr;
    if (!destinationPortTransform_) Log::Warning("RadarManager: the destination \"" + name + "\" has no berth.");
    displayName_ = DisplayName(name);
}

// Needs a berth; Refresh checks that before calling. The distance includes height, while the angle
// is taken on the level, with both y parts set to zero.
void RadarManager::ShowDistance(const Transform& ship) {
    const Vector3 from = ship.position();
    const Vector3 to = destinationPortTransform_->position();
    const float d = Vector3::Distance(from, to);
    Vector3 forward = ship.forward();
    Vector3 toBerth = to - from;
    forward.y = toBerth.y = 0;
    const float angle = Vector3::SignedAngle(forward, toBerth, Vector3::Up());

    if (d <= portLimitinKm && !portLimitReached) {
        // Set before raising, so a handler that causes another refresh does not raise the event a
        // second time. The limit is compared in world units: 200 here shows up as 20 in
        // distanceToDestination.
        portLimitReached = true;
        onPortLimitReached.Raise();
    }
    distanceToDestination = d / 10;

    label_.clear();
    label_ += displayName_;
    label_ += ": ";
    label_ += std::to_string(GeneralFunctions::GetDistance(distanceToDestination));
    label_ += GeneralFunctions::GetDistanceUnit();
    SetLabel(label_.c_str());

    GameObject* arrow = radarDestination.Get();
    if (!arrow) return;
    // Negated because the angle grows clockwise seen from above and a z rotation grows
    // anticlockwise: a berth 90 degrees to the right needs -90.
    arrow->transform().SetLocalRotation(Quaternion::Euler(0, 0, -angle));
    // The arrow shows only while the destination lies beyond its tip, off the middle of the radar.
    float tip = 0;
    if (arrow->transform().childCount() > 0)
        tip = RectTransform::Of(arrow->transform().GetChild(0)->gameObject()).anchoredPosition().Magnitude();
    Vector2 pinAt = destinationIndex_ >= 0 ? pins_[std::size_t(destinationIndex_)].radarPosition : Vector2{};
    // With the tip at 128, a destination 150 from the centre shows the arrow and one at 100 hides
    // it. Without a pin the distance is 0, so the arrow stays hidden.
    bool show = pinAt.Magnitude() > tip;
    if (arrow->activeSelf() != show) arrow->SetActive(show);
}

void RadarManager::SetLabel(const char* text) {
    Text* label = distanceToDetinationText.Get();
    // Sets the text only on a change, as most refreshes may produce the same words.
    if (label && label->text() != text) label->SetText(text);
}

void RadarManager::RemoveDestinationImage() {
    // Returning early also keeps portLimitReached, so a value set by Initialize for a docking ship
    // survives until a destination is really removed.
    if (!destinationPort_) return;
    if (destinationIndex_ >= 0) {
        Pin& pin = pins_[std::size_t(destinationIndex_)];
        if (Image* image = pin.image.Get()) image->sprite = pin.oilRig ? normalOilRigSprite : normalPinSprite;
        if (GameObject* object = pin.object.Get()) RectTransform::Of(*object).SetSizeDelta({26, 26});
    }
    destinationPort_ = nullptr;
    destinationPortTransform_ = nullptr;
    destinationIndex_ = -1;
    destinationName_.clear();
    portLimitReached = false;
}

void RadarManager::OnDestroy() {
    // Makes later calls to Update and Refresh return at once; the callbacks are then dropped along
    // with whatever they hold.
    initialized = false;
    source_ = {};
}

} // namespace portolan
