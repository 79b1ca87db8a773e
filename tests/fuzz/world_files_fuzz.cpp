// libFuzzer entry: any bytes as the port table (text) and as the height grid (binary).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/log.h"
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
    return 0;
}
