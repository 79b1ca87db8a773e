#include "options.h"

#include <charconv>
#include <cstring>

namespace portolan {
namespace {

bool ParseInt(const std::string& text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w > 0 && h > 0;
}

// "120:shot.png" -> {120, "shot.png"}; "Button@120" -> {120, "Button"}.
bool ParseFrameAction(const std::string& text, char separator, bool frameFirst, Options::FrameAction& out) {
    size_t at = frameFirst ? text.find(separator) : text.rfind(separator);
    if (at == std::string::npos || at == 0 || at + 1 >= text.size()) return false;
    std::string frame = frameFirst ? text.substr(0, at) : text.substr(at + 1);
    out.value = frameFirst ? text.substr(at + 1) : text.substr(0, at);
    return ParseInt(frame, out.frame) && out.frame >= 0;
}

} // namespace

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                o.errors.push_back(arg + " needs " + what);
                return {};
            }
            return argv[++i];
        };
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--frames") {
            if (!ParseInt(value("a frame count"), o.frames) || o.frames < 0)
                o.errors.push_back("--frames needs a number");
        } else if (arg == "--data-dir")
            o.dataDir = value("a folder");
        else if (arg == "--seed") {
            std::string s = value("a number");
            unsigned long long seed = 0;
            auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
            if (ec != std::errc() || ptr != s.data() + s.size())
                o.errors.push_back("--seed needs a number");
            else
                o.seed = seed;
        } else if (arg == "--window-size") {
            if (!ParseSize(value("WIDTHxHEIGHT"), o.windowWidth, o.windowHeight))
                o.errors.push_back("--window-size needs WIDTHxHEIGHT, e.g. 1280x720");
        } else if (arg == "--fullscreen")
            o.fullscreen = true;
        else if (arg == "--screenshot")
            o.screenshotPath = value("a file name");
        else if (arg == "--screenshot-at") {
            Options::FrameAction shot;
            if (ParseFrameAction(value("FRAME:FILE"), ':', true, shot))
                o.screenshotsAt.push_back(shot);
            else
                o.errors.push_back("--screenshot-at needs FRAME:FILE, e.g. 90:overlay.png");
        } else if (arg == "--click") {
            Options::FrameAction click;
            if (ParseFrameAction(value("NAME@FRAME"), '@', false, click))
                o.clicksAt.push_back(click);
            else
                o.errors.push_back("--click needs NAME@FRAME, e.g. OpenPopupButton@200");
        } else if (arg == "--back-at") {
            int frame = 0;
            if (ParseInt(value("a frame number"), frame) && frame >= 0)
                o.backKeyAt.push_back(frame);
            else
                o.errors.push_back("--back-at needs a frame number");
        } else if (arg == "--demo-scene")
            o.demoScene = true;
        else if (arg == "--start")
            o.start = value("a scene, interface or popup name");
        else if (arg == "--boat")
            o.boat = value("a ship name");
        else if (arg == "--camera") {
            if (!ParseInt(value("a rig index"), o.camera)) o.errors.push_back("--camera needs a number");
        } else if (arg == "--script")
            o.script = value("a script file");
        else if (arg == "--manoeuvres")
            o.manoeuvres = true;
        else if (arg == "--port-flyover")
            o.portFlyover = value("a folder");
        else if (arg == "--port")
            o.port = value("a port name");
        else if (arg == "--content-dir") {
            o.contentDir = value("a folder");
            if (o.contentDir.empty() && o.errors.empty()) o.errors.push_back("--content-dir needs a folder");
        } else if (arg == "--version")
            o.version = true;
        else if (arg == "--help" || arg == "-h")
            o.help = true;
        else
            o.errors.push_back("unknown option " + arg);
    }
    return o;
}

std::string UsageText() {
    return "Usage: portolan [options]\n"
           "  --headless            run without a window, sound device or real clock\n"
           "  --frames N            stop after N frames (headless frames are 1/60 s of virtual time)\n"
           "  --data-dir DIR        keep save files and preferences in DIR\n"
           "  --seed S              seed the random source\n"
           "  --window-size WxH     window size in pixels (default 1280x720)\n"
           "  --fullscreen          start in full screen (F11 toggles)\n"
           "  --screenshot FILE     write a PNG of the last frame\n"
           "  --screenshot-at F:FILE  write a PNG after frame F (repeatable; needs a window)\n"
           "  --start NAME          start with a scene, interface or popup, as if opened directly;\n"
           "                        NAME may carry its kind: Scene:Game, Interface:HarborInterface, Popup:AboutPopup\n"
           "  --click NAME@F        click the button object NAME at frame F (repeatable)\n"
           "  --back-at F           press the back key at frame F (repeatable)\n"
           "  --boat NAME           sail this ship for the run\n"
           "  --camera N            start with camera rig N\n"
           "  --script FILE         play scripted input (headless voyages)\n"
           "  --manoeuvres          run the ship handling trials and print the results\n"
           "  --port-flyover DIR    write one screenshot per port into DIR (needs a display)\n"
           "  --port NAME           with --port-flyover: only this port\n"
           "  --demo-scene          show the engine demo scene\n"
           "  --content-dir DIR     read the game's content from DIR instead of the installed copy\n"
           "  --version             print the version and exit\n";
}

} // namespace portolan
