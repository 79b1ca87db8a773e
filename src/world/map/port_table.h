#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/enum_names.h"
#include "platform/math/vector.h"

namespace portolan {

/// The six reference points of a port, in the order the ports build them.
enum class PortSpotKind { Parking = 0, Fuel = 1, Repair = 2, SelectMission = 3, Sos = 4, Start = 5 };
template <> struct EnumNames<PortSpotKind> {
    static constexpr std::array<std::string_view, 6> names = {"Parking",       "Fuel", "Repair",
                                                              "SelectMission", "Sos",  "Start"};
};
inline constexpr int kPortSpotKindCount = kEnumCount<PortSpotKind>;

/// A point on the sea surface: world (x, z) with the map node at its default place, and a yaw in
/// degrees (0 faces +z north, 90 faces +x east; clockwise seen from above).
struct PortSpot {
    Vector2 position;
    float yaw = 0.0f;
};

/// One port as placed on the world map.
struct PortRecord {
    int index = -1;      ///< the port's number in the port enumeration
    std::string name;    ///< the enumeration member name, e.g. "TelAviv"
    std::string country; ///< a country member name: None, France, Italy, Spain, Greece or Oriental
    bool oilRig = false;
    Vector2 position; ///< the port's root point (world x, z)
    std::array<PortSpot, kPortSpotKindCount> spots{};

    const PortSpot& Spot(PortSpotKind kind) const { return spots[std::size_t(kind)]; }
    PortSpot& Spot(PortSpotKind kind) { return spots[std::size_t(kind)]; }
};

/// The port table "world/ports.txt": plain text, one record per line, '#' starts a comment line.
///
///   port <index> <name> <country> <oilRig 0|1> <x> <z>
///   spot <kind> <x> <z> <yaw>
///
/// Every port line is followed by exactly one spot line of each kind (Parking, Fuel, Repair,
/// SelectMission, Sos, Start). Positions are world units at sea level (world y = 0, which is local
/// height 128 under the map node).
class PortTable {
public:
    /// Reads the table. Broken lines and incomplete ports are logged and left out; returns false when
    /// anything was left out or the file could not be read.
    bool Load(const std::string& path);
    bool Parse(std::string_view text, std::string_view sourceName);
    std::string Format() const;
    bool Save(const std::string& path) const;

    void Add(PortRecord record) { ports_.push_back(std::move(record)); }
    void Clear() { ports_.clear(); }
    const std::vector<PortRecord>& Ports() const { return ports_; }
    /// The first port with this exact name, or null.
    const PortRecord* Find(std::string_view name) const;

    /// The country's number (None 0, France 1, Italy 2, Spain 3, Greece 4, Oriental 5), or -1.
    static int CountryNumber(std::string_view country);

private:
    std::vector<PortRecord> ports_;
};

} // namespace portolan
