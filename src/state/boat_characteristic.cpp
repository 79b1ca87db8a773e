/*
 * Holds the fixed table of ships and answers queries on it by name or by category. Each query
 * scans one shared list, copied from the constant table on first use. Capacities come back as
 * plain numbers, with an error logged when nothing matches, while GetCharacteristic hands out a
 * pointer into the list. Weight and top speed also size the engines in BuildTunings, so editing a
 * row changes how that ship handles.
 */
#include "state/boat_characteristic.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/log.h"

namespace portolan {
namespace {

using N = BoatName;
using C = BoatCategory;
// name, category, range km, top speed km/h, capacity, length m, weight t, sold for credits, price
constexpr BoatCharacteristic kCatalogue[] = {
    {N::Tanker_Ship_0, C::Tanker, 10000, 45, 30000, 105, 15000, false, 1000000},
    {N::Tanker_Ship_2, C::Tanker, 18000, 48, 50000, 110, 23000, false, 12000000},
    {N::Tanker_Ship_3, C::Tanker, 20000, 52, 75000, 190, 28000, false, 30000000},
    {N::Tanker_Ship_4, C::Tanker, 25000, 63, 120000, 250, 35000, true, 2000},
    {N::Cruise_Ship_2, C::Cruise, 15000, 48, 1500, 170, 25000, false, 8000000},
    {N::Cruise_Ship_3, C::Cruise, 20000, 56, 3500, 260, 35000, false, 15000000},
    {N::Cruise_Ship_4, C::Cruise, 25000, 67, 4200, 290, 40000, true, 1800},
    {N::Container_Ship_0, C::Container, 8000, 41, 1800, 100, 16000, false, 3000000},
    {N::Container_Ship_2, C::Container, 15000, 45, 8100, 140, 23000, false, 10000000},
    {N::Container_Ship_3, C::Container, 20000, 52, 10200, 190, 30000, false, 18000000},
    {N::Container_Ship_5, C::Container, 35000, 63, 18300, 310, 45000, true, 2100},
};
// Checks the row count only; a ship listed twice would still pass, and lookups by name would
// return its first row.
static_assert(std::size(kCatalogue) == kShipCount, "one catalogue row per ship");

} // namespace

const std::vector<BoatCharacteristic>& BoatCharacteristicList::boatCharacteristicList() {
    // Built once and never modified, so the row pointers from GetCharacteristic stay valid for as
    // long as the list lives.
    static const std::vector<BoatCharacteristic> list(std::begin(kCatalogue), std::end(kCatalogue));
    return list;
}

std::vector<BoatName> BoatCharacteristicList::GetBoats(BoatCategory category) {
    std::vector<BoatCharacteristic> rows;
    for (const auto& row : boatCharacteristicList())
        if (row.boatCategory == category) rows.push_back(row);
    // Smallest capacity first; the stable sort keeps catalogue order between equals. Containers
    // come out as 1800, 8100, 10200, 18300.
    std::stable_sort(rows.begin(), rows.end(), [](const BoatCharacteristic& a, const BoatCharacteristic& b) {
        return a.cargoCapacity < b.cargoCapacity;
    });
    std::vector<BoatName> names;
    names.reserve(rows.size());
    for (const auto& row : rows)
        names.push_back(row.boatName);
    return names;
}

int BoatCharacteristicList::GetMinCapacity(BoatCategory category) {
    bool found = false;
    int smallest = 0;
    for (const auto& row : boatCharacteristicList()) {
        if (row.boatCategory != category) continue;
        // The first match seeds the minimum; comparing against the initial 0 would return 0 for
        // every category. Cruise ships give 1500.
        smallest = found ? std::min(smallest, int(row.cargoCapacity)) : int(row.cargoCapacity);
        found = true;
    }
    if (!found) Log::Error("Ship catalogue has no ships of category " + std::to_string(int(category)));
    return smallest;
}

int BoatCharacteristicList::GetMaxCapacity(BoatCategory category) {
    bool found = false;
    int largest = 0;
    for (const auto& row : boatCharacteristicList()) {
        if (row.boatCategory != category) continue;
        largest = found ? std::max(largest, int(row.cargoCapacity)) : int(row.cargoCapacity);
        found = true;
    }
    // An empty category is logged and yields 0, so callers cannot tell it from a real capacity of
    // 0 by the value alone.
    if (!found) Log::Error("Ship catalogue has no ships of category " + std::to_string(int(category)));
    return largest;
}

int BoatCharacteristicList::GetBoatCapacity(BoatName boat) {
    if (const BoatCharacteristic* row = GetCharacteristic(boat)) return row->cargoCapacity;
    Log::Error("Ship catalogue has no row for ship " + std::to_string(int(boat)));
    return 0;
}

// Returns nullptr for a ship without a row. BuildTunings relies on finding one for each hull it
// lists, so both tables must cover the same ships.
const BoatCharacteristic* BoatCharacteristicList::GetCharacteristic(BoatName boat) {
    for (const auto& row : boatCharacteristicList())
        if (row.boatName == boat) return &row;
    return nullptr;
}

} // namespace portolan
