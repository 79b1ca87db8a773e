/*
 * Supplies the placement of the ports for a sailing scene. Load asks the save package for the
 * stored asset and, if that gives no usable list, builds the same kind of records from the text
 * port table through FromPortTable. There each port gets a root position and six spots stored as
 * offsets from it.
 */
#include "world/port_properties.h"

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/services/save_package.h"
#include "world/map/port_table.h"
#include "world/map/world_map_data.h"

namespace portolan {

namespace {

// Map positions are two-dimensional, so their y becomes z here. A port at (100, 200) with a spot
// at (130, 180) gives the offset (30, 0, -20). The yaw is copied as it is, not taken relative to
// the port.
SerializableTransform SpotRelativeTo(const PortRecord& port, PortSpotKind kind) {
    const PortSpot& spot = port.Spot(kind);
    SerializableTransform t;
    t.position = Vector3(spot.position.x - port.position.x, 0, spot.position.y - port.position.y);
    t.rotation = Vector3(0, spot.yaw, 0);
    return t;
}

} // namespace

PortProperties PortProperties::FromPortTable(const PortTable& table) {
    PortProperties properties;
    for (const PortRecord& port : table.Ports()) {
        PortSettings s;
        s.portName = port.name;
        s.portPosition.position = Vector3(port.position.x, WorldMapData::kSeaLevel, port.position.y);
        s.portParking = SpotRelativeTo(port, PortSpotKind::Parking);
        s.portFuel = SpotRelativeTo(port, PortSpotKind::Fuel);
        s.portRepair = SpotRelativeTo(port, PortSpotKind::Repair);
        s.portSelectMission = SpotRelativeTo(port, PortSpotKind::SelectMission);
        s.portSos = SpotRelativeTo(port, PortSpotKind::Sos);
        s.portStart = SpotRelativeTo(port, PortSpotKind::Start);
        s.oilRig = port.oilRig;
        // An unknown country only logs a warning; the port stays in the list with the default
        // country of PortSettings.
        if (auto country = Parse<CountryName>(port.country))
            s.country = *country;
        else
            Log::Warning("PortProperties: port " + port.name + " has an unknown country \"" + port.country + "\".");
        properties.portList.push_back(std::move(s));
    }
    return properties;
}

PortProperties PortProperties::Load() {
    PortProperties loaded;
    bool ok = false;
    std::string failure;
    // The callback writes to locals by reference and ok is read straight after the call, so this
    // relies on the callback running before Load returns.
    SavePackage::Instance().Load<PortProperties>(
        kResourcePath,
        [&](std::optional<PortProperties> record, SaveResultCode result, const std::string& message) {
            // A record that loads but lists no ports counts as a failure too, so the table is used
            // instead.
            ok = result == SaveResultCode::Success && record && !record->portList.empty();
            if (ok)
                loaded = std::move(*record);
            else
                failure = message.empty() ? "the asset lists no ports" : message;
        },
        false, true);
    if (ok) return loaded;
    Log::Warning("PortProperties: " + failure + "; placing the ports from world/ports.txt.");
    PortTable table;
    table.Load(Resources::ContentPath("world/ports.txt"));
    return FromPortTable(table);
}

} // namespace portolan
