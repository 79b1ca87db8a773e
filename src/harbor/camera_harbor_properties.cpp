#include "harbor/camera_harbor_properties.h"

#include <map>

#include "platform/core/log.h"
#include "ship/ship_engine_templates.h"

namespace portolan {

namespace {

/// The framing of a ship built from its size, so that every hull fills the view alike: the
/// default orbit off the port bow, the lettering seen from abeam of the bow, the stern flag from
/// the port quarter.
CameraHarborProperties FramingFor(const ShipEngineTuning& ship) {
    const float l = ship.length;
    const float f = ship.freeboard;
    CameraHarborProperties p;
    p.distanceSemiaxaMare = 0.35f * l;
    p.heightSemiaxaMare = f + 0.36f * l;
    p.distanceSemiaxaMica = 1.1f * l;
    p.heightSemiaxaMica = f + 0.22f * l;
    p.maxZoomIn = 0.02f * l;
    p.maxZoomOut = 0.06f * l;
    p.maxRotationsOnX = 0.15f * l;
    p.lookAtPointHeight = f * 0.3f;
    p.defaultAngle = 195;
    p.frontAngleLimit = 250;
    p.backAngleLimit = 100;
    p.textAngle = 186;
    p.textHeight = f + 0.03f * l;
    p.textDistance = 0.28f * l;
    p.textLookAtPointHeight = f * 0.7f;
    p.flagAngle = 120;
    p.flagHeight = f + 0.12f * l;
    p.flagDistance = 0.08f * l;
    p.flagLookAtPointHeight = f + 0.05f * l;
    p.backFocarZ = -0.46f * l;
    return p;
}

std::map<std::string, CameraHarborProperties>& Assets() {
    static std::map<std::string, CameraHarborProperties> assets = [] {
        std::map<std::string, CameraHarborProperties> made;
        for (const ShipEngineTuning& ship : ShipEngineTunings())
            made[CameraHarborProperties::PathOf(ship.boat)] = FramingFor(ship);
        return made;
    }();
    return assets;
}

} // namespace

std::string CameraHarborProperties::PathOf(BoatName boat) {
    return "HarborCamera/" + std::string(ToString(boat)) + "_HarborCamera";
}

CameraHarborProperties CameraHarborProperties::Load(const std::string& path) {
    auto it = Assets().find(path);
    if (it != Assets().end()) return it->second;
    Log::Warning("HarborManager: no camera asset \"" + path + "\"; framing with the defaults.");
    return {};
}

void CameraHarborProperties::Register(const std::string& path, const CameraHarborProperties& properties) {
    Assets()[path] = properties;
}

} // namespace portolan
