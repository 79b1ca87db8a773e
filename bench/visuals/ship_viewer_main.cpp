// portolan_ship_viewer BOAT CAMERA SCREENSHOT [FRAMES] [WIDTH] [HEIGHT] [HOUR] [ANCHOR_AT] [PORT]
// Shows one ship on the sea through one of its camera rigs and writes the last frame to a PNG.
// Under Xvfb: xvfb-run -a -s "-screen 0 1920x1080x24" portolan_ship_viewer Tanker_Ship_0 0 out.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include "drivers/ship_viewer.h"
#include "harbor/flag_textures.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace {

// portolan_ship_viewer --flags DIR: writes every flag texture as a PPM picture for a look.
int DumpFlags(const std::string& dir) {
    for (int i = 0; i < 30; ++i) {
        const auto flag = portolan::FlagsEnum(i);
        auto t = portolan::FlagTextures::Get(flag);
        std::string path = dir + "/" + std::string(portolan::ToString(flag)) + ".ppm";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        std::fprintf(f, "P6 %d %d 255\n", t->width(), t->height());
        for (int y = t->height() - 1; y >= 0; --y)
            for (int x = 0; x < t->width(); ++x) {
                const uint8_t* p = &t->pixels()[size_t(y * t->width() + x) * 4];
                std::fwrite(p, 1, 3, f);
            }
        std::fclose(f);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--flags") return DumpFlags(argv[2]);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BOAT CAMERA SCREENSHOT [FRAMES] [WIDTH] [HEIGHT] [HOUR] [ANCHOR_AT] [PORT]\n",
                     argv[0]);
        return 2;
    }
    portolan::ShipViewerOptions o;
    o.boatName = argv[1];
    o.cameraIndex = std::atoi(argv[2]);
    o.screenshotPath = argv[3];
    if (argc > 4) o.frames = std::atoi(argv[4]);
    if (argc > 5) o.width = std::atoi(argv[5]);
    if (argc > 6) o.height = std::atoi(argv[6]);
    if (argc > 7) o.hour = float(std::atof(argv[7]));
    if (argc > 8) o.dropAnchorAt = float(std::atof(argv[8]));
    if (argc > 9) {
        o.port = argv[9];
        o.speed = 0;
    }
    return portolan::RunShipViewer(o);
}
