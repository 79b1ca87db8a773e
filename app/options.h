#pragma once
#include <optional>
#include <string>
#include <vector>

namespace portolan {

/// Command line of the portolan executable.
struct Options {
    bool headless = false;
    int frames = -1;           // -1: run until quit
    int benchFrames = -1;      // --bench-frames N: the frame profile over N frames
    bool logFrameRate = false; // --log-frame-rate: a played run logs its frame rate every 10 s
    std::string dataDir;       // empty: the default data folder
    std::optional<unsigned long long> seed;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    std::string screenshotPath; // written after the last frame
    struct FrameAction {
        int frame = 0;
        std::string value; // a file name (screenshots) or a button object name (clicks)
    };
    std::vector<FrameAction> screenshotsAt; // --screenshot-at FRAME:FILE
    std::vector<FrameAction> clicksAt;      // --click NAME@FRAME
    std::vector<FrameAction> typedAt;       // --type TEXT@FRAME
    std::vector<int> backKeyAt;             // --back-at FRAME
    bool demoScene = false;
    std::string start;       // scene, interface or popup to start with (developers and testers)
    std::string boat;        // ship for this run
    int camera = -1;         // camera rig index for this run
    std::string quality;     // --quality LEVEL: graphics quality for this run (saved like the player's choice)
    std::string resolution;  // --resolution LEVEL: rendering resolution level for this run
    std::string rain;        // --rain LEVEL: rain of this strength over the ship once it sails
    bool openSea = false;    // --open-sea: start the voyage in open water, away from every coast
    bool noTutorial = false; // --no-tutorial: every tutorial counts as seen, so no lesson stops the voyage
    std::string script;      // scripted input for headless voyages
    bool manoeuvres = false;
    std::string portFlyover; // folder for one screenshot per port
    std::string port;        // limit the flyover to this port    // run the ship trials and exit
    std::string contentDir;  // empty: found beside the executable or through XDG_DATA_DIRS
    bool version = false;
    std::string cloudUrl; // the cloud backend for this run (overrides the "CloudUrl" setting)
    bool help = false;
    std::vector<std::string> errors;
};

Options ParseOptions(int argc, char** argv);
std::string UsageText();

} // namespace portolan
