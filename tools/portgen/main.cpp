// portolan-portgen: writes the port content from the world map.
//
//   portolan-portgen --world <content/world> --out <content>
//
// Writes <out>/PortProperties (the placements of the 27 ports) and <out>/PortFiles/<port> (each
// port's buildings and props for the three quality levels), all in the save-file encoding without
// scrambling. The output depends only on the world map files.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/services/save_package.h"
#include "port_layout.h"
#include "world/building_templates.h"
#include "world/map/coastline.h"
#include "world/port_properties.h"

using namespace portolan;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: portolan-portgen --world <content/world> --out <content directory>\n");
    return 2;
}

template <class T> bool Write(const T& record, const std::string& path) {
    bool ok = false;
    SavePackage::Instance().Save(
        record, path,
        [&](SaveResultCode result, const std::string& message) {
            ok = result == SaveResultCode::Success;
            if (!ok) std::fprintf(stderr, "portgen: %s: %s\n", path.c_str(), message.c_str());
        },
        false);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string world, out;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--world" && k + 1 < argc)
            world = argv[++k];
        else if (arg == "--out" && k + 1 < argc)
            out = argv[++k];
        else
            return Usage();
    }
    if (world.empty() || out.empty()) return Usage();

    WorldMapData map;
    PortTable ports;
    if (!map.Load(world + "/heightmap.bin") || !ports.Load(world + "/ports.txt")) return 1;
    // The shore's own heights, so that nothing floats over the land mesh's beach.
    Coastline coast;
    if (!coast.Load(world + "/coast.bin")) return 1;
    const LandMeshBuilder ground(map, &coast);
    std::error_code error;
    std::filesystem::create_directories(out + "/PortFiles", error);

    if (!Write(PortProperties::FromPortTable(ports), out + "/" + PortProperties::kResourcePath)) return 1;
    int warnings = 0;
    for (const PortRecord& port : ports.Ports()) {
        portgen::PortLayout layout(map, ground, port);
        const PortGraphics graphics = layout.Build();
        for (const std::string& w : layout.Warnings())
            std::fprintf(stderr, "portgen: warning: %s\n", w.c_str());
        warnings += int(layout.Warnings().size());
        if (!Write(graphics, out + "/" + PortGraphics::kResourceFolder + port.name)) return 1;
        std::printf("%-12s low %3zu+%-3zu medium %3zu+%-3zu high %3zu+%-3zu\n", port.name.c_str(),
                    graphics.lowBuildings.size(), graphics.lowProps.size(), graphics.mediumBuildings.size(),
                    graphics.mediumProps.size(), graphics.highBuildings.size(), graphics.highProps.size());
    }
    std::printf("%zu ports, %d warnings\n", ports.Ports().size(), warnings);
    return warnings == 0 ? 0 : 1;
}
