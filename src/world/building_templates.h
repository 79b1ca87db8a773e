#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/render_layers.h"
#include "platform/math/vector.h"

namespace portolan {

class GameObject;

/// Where a port object may stand.
enum class BuildingSite {
    Land,      ///< on dry ground, clear of the water
    Structure, ///< quays, piers, breakwaters: unit solids scaled by their placement, built into the sea
    Water,     ///< floats (service buoys, moored boats)
    Offshore,  ///< oil-rig parts
};

/// What the port layout generator knows of a template under "Buildings/".
struct BuildingTemplateInfo {
    std::string_view name;
    BuildingSite site = BuildingSite::Land;
    /// Full size on the ground (x, z) at scale 1, metres.
    Vector2 footprint;
    float height = 0;
    /// Props are drawn to their size's distance (on that render layer); None for the buildings,
    /// which are drawn as far as the camera sees.
    PropSize propSize = PropSize::None;
};

/// The procedural port templates: the buildings and props under "Buildings/", and the two markers
/// "ParkingSpaces/ParkingSpot" (the berth) and "Utils/SelectMissionPoint" (the job board).
class BuildingTemplates {
public:
    /// Registers every template (once; later calls do nothing). Also names the port structures'
    /// physics layer.
    static void Register();
    static const std::vector<BuildingTemplateInfo>& Catalogue();
    /// Null for a name that is not in the catalogue.
    static const BuildingTemplateInfo* Find(std::string_view name);

    /// The physics layer of quays, piers, breakwaters and rigs: neither land ("Map") nor ships ("Bot"),
    /// so a hit costs the port-structure damage.
    static constexpr const char* kStructureLayer = "Port";
    static int StructureLayer();

    /// The one lit, vertex-coloured material every port building shares; its "_Emission" is what
    /// the sailing scene turns up at night.
    static std::shared_ptr<class Material> BuildingMaterial();
    static std::shared_ptr<class Material> BuildingLightsMaterial();
    /// The second material of buildings with windows and lamps: it glows warm when "_Emission" is 1.
    /// The night lights should switch both this and BuildingMaterial.

    /// The service points these templates carry: the refuelling and repair buoys of the port files
    /// and the job-board marker. The component that detects the ship arrives with the service-point
    /// code, which installs a decorator here; every instance built afterwards gets it.
    enum class ServiceKind { Refuel = 0, Repair = 1, SelectMission = 2 };
    static inline std::function<void(GameObject&, ServiceKind)> servicePointDecorator;
    /// Likewise for the berth marker's judge (floor "CollidersHolder/Floor", edges "CollidersHolder/Wall*").
    static inline std::function<void(GameObject&)> parkingSpotDecorator;
    /// Detection radii of the service points (a job board reaches 1.5 times as far).
    static constexpr float kSelectMissionRadius = 10;
    static constexpr float kBuoyRadius = 12;

    /// The berth marker is drawn for a ship of this length and beam.
    static constexpr float kMarkerLength = 8.0f;
    static constexpr float kMarkerBeam = 1.5f;
    /// Fits a berth marker built by the "ParkingSpaces/ParkingSpot" template to a ship: the volumes
    /// are scaled (beam, 3, length) and the drawing, turned a quarter round, (length, 1, beam), both
    /// relative to the marker's drawn size.
    static void ScaleParkingSpot(GameObject& marker, float width, float height);
};

} // namespace portolan
