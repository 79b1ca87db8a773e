// portolan_harbor_viewer BOAT FRAMING SCREENSHOT [QUALITY] [WIDTH] [HEIGHT]
// Loads the harbor stage, puts one ship on its berth, moves the camera to a framing (Default,
// Body or Flag) and writes the last frame to a PNG. Under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24" portolan_harbor_viewer Tanker_Ship_0 Body body.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/harbor_scene.h"
#include "harbor/harbor_manager.h"
#include "platform/core/scene.h"
#include "platform/host/host.h"
#include "platform/render/renderer.h"

int main(int argc, char** argv) {
    using namespace portolan;
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BOAT FRAMING SCREENSHOT [QUALITY] [WIDTH] [HEIGHT]\n", argv[0]);
        return 2;
    }
    auto boat = Parse<BoatName>(argv[1], true);
    auto framing = Parse<CameraPosition>(argv[2], true);
    auto quality = Parse<QualityLevel>(argc > 4 ? argv[4] : "High", true);
    if (!boat || !framing || !quality) {
        std::fprintf(stderr, "portolan_harbor_viewer: unknown ship, framing or quality\n");
        return 2;
    }
    HostOptions ho;
    ho.title = "Portolan harbor viewer";
    ho.width = argc > 5 ? std::atoi(argv[5]) : 1280;
    ho.height = argc > 6 ? std::atoi(argv[6]) : 720;
    ho.vsync = false;
    ho.resizable = false;
    ho.ui = false;
    ho.audio = false;
    std::string error;
    auto host = Host::CreateDesktop(ho, &error);
    if (!host) {
        std::fprintf(stderr, "portolan_harbor_viewer: %s\n", error.c_str());
        return 1;
    }
    RegisterHarborScene();
    if (!SceneManager::LoadSceneNow("Harbor")) return 1;
    HarborManager* harbor = HarborManager::Instance();
    if (!harbor) return 1;
    harbor->InstantiateBoat(*boat, true);
    FrameLoop loop;
    loop.frames = 2;
    host->RunFrames(loop);
    harbor->RefreshScene(*quality);
    harbor->MoveCameraInPosition(*framing);
    loop.frames = 240;
    host->RunFrames(loop);
    return Renderer::CaptureScreenshot(argv[3]) ? 0 : 1;
}
