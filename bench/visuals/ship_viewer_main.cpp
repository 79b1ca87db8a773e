// portolan_ship_viewer BOAT CAMERA SCREENSHOT [FRAMES] [WIDTH] [HEIGHT] [HOUR] [ANCHOR_AT]
// Shows one ship on the sea through one of its camera rigs and writes the last frame to a PNG.
// Under Xvfb: xvfb-run -a -s "-screen 0 1920x1080x24" portolan_ship_viewer Tanker_Ship_0 0 out.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harbor/ship_viewer.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BOAT CAMERA SCREENSHOT [FRAMES] [WIDTH] [HEIGHT] [HOUR] [ANCHOR_AT]\n", argv[0]);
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
    return portolan::RunShipViewer(o);
}
