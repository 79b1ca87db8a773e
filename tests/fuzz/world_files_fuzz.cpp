// libFuzzer entry: any bytes as the port table (text), the height grid and the coastline (binary).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "world/map/coastline.h"
#include "world/map/port_table.h"
#include "world/map/world_map_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        portolan::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    portolan::PortTable table;
    table.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    // Whatever was accepted must write out and read back to the same ports.
    if (!table.Ports().empty()) {
        portolan::PortTable again;
        again.Parse(table.Format(), "again");
        if (again.Ports().size() != table.Ports().size()) __builtin_trap();
    }
    portolan::WorldMapData map;
    if (map.LoadFromBytes(std::span(data, size), "fuzz")) {
        if (!map.IsLoaded()) __builtin_trap();
        map.HeightAt(0.0f, 0.0f);
        map.IsWater(100.0f, 100.0f, 10.0f);
    }
    portolan::Coastline coast;
    if (coast.LoadFromBytes(std::span(data, size), "fuzz")) {
        if (!coast.IsLoaded()) __builtin_trap();
        coast.SignedDistance({0.0f, 0.0f});
        coast.SignedDistance({1.0e6f, -1.0e6f});
        // Whatever was accepted must write out and read back the same.
        portolan::Coastline again;
        const std::vector<std::uint8_t> bytes = coast.ToBytes();
        if (!again.LoadFromBytes(bytes, "again") || again.ToBytes() != bytes) __builtin_trap();
    }
    return 0;
}
