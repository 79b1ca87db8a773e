/*
 * Turns the argument list into an Options value and a list of error texts. ParseOptions walks the
 * arguments once, and the small parsers check the shape of each value. If that pass found nothing
 * wrong, CheckCombinations tests the options against each other and against the disk. Nothing here
 * prints or exits: the caller must look at `errors` before it uses the other fields. Ship names
 * and start targets are not checked here but when the game starts.
 */
#include "options.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "common/enum_names.h"
#include "common/state_enums.h"
#include "common/weather_enums.h"

#include "platform/services/backend_client.h"

namespace portolan {
namespace {

// The whole text must be a number. from_chars stops at the first character it cannot use, so for
// "12x" it reads 12 but `ptr` falls short of the end and the result is false. Empty text and
// values too large for an int fail through `ec`. A leading minus is accepted, so callers check the
// range themselves.
bool ParseInt(const std::string& text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Beyond any screen; a bigger buffer would only exhaust memory.
constexpr int kMaxWindowSide = 16384;
// More rigs than any ship carries; the ship's own count is checked once it sails.
constexpr int kMaxCameraRig = 63;

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a number. `w` and `h` may already be overwritten when it returns false, so the caller has
// to record an error.
bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w > 0 && h > 0 && w <= kMaxWindowSide &&
           h <= kMaxWindowSide;
}

// The error_code overload does not throw; a path that is missing or cannot be examined simply
// counts as no folder.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// The folder a file would be written into ("." for a bare name).
std::string FolderOf(const std::string& file) {
    const std::filesystem::path p(file);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// Checks that need every option: combinations, folders and files on disk.
void CheckCombinations(Options& o) {
    // Errors are collected rather than returned at the first one, so a single run tells the user
    // about each conflict found.
    auto error = [&](const std::string& text) { o.errors.push_back(text); };
    if (o.headless && o.fullscreen) error("--fullscreen needs a window; it cannot go with --headless");
    if (o.headless && o.benchFrames > 0) error("--bench-frames measures what a window draws; drop --headless");
    if (o.benchFrames > 0 && o.frames >= 0) error("--bench-frames sets the run's length; drop --frames");
    if (o.headless && o.demoScene) error("--demo-scene shows a window; it cannot go with --headless");
    if (o.headless && !o.portFlyover.empty()) error("--port-flyover draws pictures in a window; drop --headless");
    if (o.headless && !o.screenshotPath.empty())
        error("--screenshot needs a window to take the picture from; drop --headless");
    if (o.headless && !o.screenshotsAt.empty())
        error("--screenshot-at needs a window to take the picture from; drop --headless");
    if (!o.port.empty() && o.portFlyover.empty()) error("--port only limits --port-flyover; add --port-flyover DIR");
    if (!o.port.empty() && !Parse<AllPorts>(o.port)) error("--port " + o.port + " is not one of the ports");
    // The game start parses these names again with the same arguments and has no error path for a
    // bad one, so an unknown level has to be caught here.
    if (!o.quality.empty() && !Parse<QualityLevel>(o.quality, true)) error("--quality needs Low, Medium or High");
    if (!o.resolution.empty() && !Parse<QualityLevel>(o.resolution, true))
        error("--resolution needs Low, Medium or High");
    if (!o.rain.empty() && !Parse<PrecipitationLevel>(o.rain, true)) error("--rain needs Light, Medium or Heavy");
    if (!o.portFlyover.empty() && !IsFolder(o.portFlyover))
        error("--port-flyover " + o.portFlyover + " is not an existing folder");
    if (!o.contentDir.empty() && !IsFolder(o.contentDir))
        error("--content-dir " + o.contentDir + " is not an existing folder");
    // A data folder that does not exist yet is accepted; only an existing path of another kind is
    // refused. The content folder above, by contrast, must already be there.
    if (!o.dataDir.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(o.dataDir, ec) && !IsFolder(o.dataDir))
            error("--data-dir " + o.dataDir + " is a file, not a folder");
    }
    // Tested before the run starts, so that a mistyped folder does not come to light only when the
    // picture is due.
    if (!o.screenshotPath.empty() && !IsFolder(FolderOf(o.screenshotPath)))
        error("--screenshot " + o.screenshotPath + ": the folder " + FolderOf(o.screenshotPath) + " does not exist");
    for (const auto& shot : o.screenshotsAt)
        if (!IsFolder(FolderOf(shot.value)))
            error("--screenshot-at " + shot.value + ": the folder " + FolderOf(shot.value) + " does not exist");
    // Something set for a frame the run never reaches would silently not happen.
    if (o.frames >= 0) {
        // Frames count from 0, so --frames 100 runs 0 to 99 and an action at frame 100 is already
        // too late. With a negative `frames` the run has no fixed end to compare with.
        auto late = [&](const char* option, int frame) {
            if (frame >= o.frames)
                error(std::string(option) + " at frame " + std::to_string(frame) + " lies beyond --frames " +
                      std::to_string(o.frames));
        };
        for (const auto& shot : o.screenshotsAt)
            late("--screenshot-at", shot.frame);
        for (const auto& click : o.clicksAt)
            late("--click", click.frame);
        for (const auto& typed : o.typedAt)
            late("--type", typed.frame);
        for (int at : o.backKeyAt)
            late("--back-at", at);
    }
    // Only a regular file passes, so a folder given by mistake is refused as well.
    if (!o.script.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(o.script, ec)) error("--script " + o.script + " is not a readable file");
    }
}

// "120:shot.png" -> {120, "shot.png"}; "Button@120" -> {120, "Button"}.
bool ParseFrameAction(const std::string& text, char separator, bool frameFirst, Options::FrameAction& out) {
    // The search starts from the side where the frame number stands, so the separator may also
    // occur in the value: "a@b@300" splits at the last '@' into "a@b" and 300, and "90:x:y.png" at
    // the first ':' into 90 and "x:y.png". Text must remain on both sides of it. `out` may be
    // partly filled on failure, so callers keep it only when the result is true.
    size_t at = frameFirst ? text.find(separator) : text.rfind(separator);
    if (at == std::string::npos || at == 0 || at + 1 >= text.size()) return false;
    std::string frame = frameFirst ? text.substr(0, at) : text.substr(at + 1);
    out.value = frameFirst ? text.substr(at + 1) : text.substr(0, at);
    return ParseInt(frame, out.frame) && out.frame >= 0;
}

} // namespace

// Starts at 1 because argv[0] is the program. A single-valued option given twice keeps its last
// value, while --click, --type, --back-at and --screenshot-at add to their lists.
Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Fetches the argument after the current option and moves `i` past it, so it must be
        // called exactly once per option that takes a value. When there is none it records an
        // error and returns an empty text, which number options then report a second time in their
        // own words.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                o.errors.push_back(arg + " needs " + what);
                return {};
            }
            std::string text = argv[++i];
            // An empty text would quietly mean "the default" (the real data folder, for one).
            if (text.empty()) o.errors.push_back(arg + " needs " + what + ", not an empty text");
            return text;
        };
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--frames") {
            // Negative counts are refused because elsewhere a negative number means that no count
            // was given. Zero is allowed here, while --bench-frames needs at least 1 frame to
            // measure.
            if (!ParseInt(value("a frame count"), o.frames) || o.frames < 0)
                o.errors.push_back("--frames needs a number");
        } else if (arg == "--bench-frames") {
            if (!ParseInt(value("a frame count"), o.benchFrames) || o.benchFrames < 1)
                o.errors.push_back("--bench-frames needs a number of frames");
        } else if (arg == "--log-frame-rate")
            o.logFrameRate = true;
        else if (arg == "--data-dir")
            o.dataDir = value("a folder");
        else if (arg == "--seed") {
            std::string s = value("a number");
            unsigned long long seed = 0;
            // Parsed separately from ParseInt because a seed is unsigned and may exceed an int;
            // "-1" is refused, as from_chars takes no minus sign for unsigned types. `o.seed` is
            // set only on success, so a seed of 0 still differs from no seed.
            auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
            if (ec != std::errc() || ptr != s.data() + s.size())
                o.errors.push_back("--seed needs a number");
            else
                o.seed = seed;
        } else if (arg == "--window-size") {
            // Both sides must lie between 1 and kMaxWindowSide, so "0x720" and "20000x720" get the
            // same message as malformed text.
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
        } else if (arg == "--type") {
            Options::FrameAction typed;
            if (ParseFrameAction(value("TEXT@FRAME"), '@', false, typed))
                o.typedAt.push_back(typed);
            else
                o.errors.push_back("--type needs TEXT@FRAME, e.g. Pytheas@300");
        } else if (arg == "--back-at") {
            int frame = 0;
            // Parsed into a local first, so that a bad number never reaches the list.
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
        else if (arg == "--quality")
            o.quality = value("Low, Medium or High");
        else if (arg == "--resolution")
            o.resolution = value("Low, Medium or High");
        else if (arg == "--rain")
            o.rain = value("Light, Medium or Heavy");
        else if (arg == "--open-sea")
            o.openSea = true;
        else if (arg == "--no-tutorial")
            o.noTutorial = true;
        else if (arg == "--camera") {
            // This only bounds the number. How many rigs the chosen ship has is known once it
            // sails, and RunFrameScript then refuses an index that is too high.
            if (!ParseInt(value("a rig index"), o.camera) || o.camera < 0 || o.camera > kMaxCameraRig)
                o.errors.push_back("--camera needs a rig number from 0 to " + std::to_string(kMaxCameraRig));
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
        else if (arg == "--cloud-url") {
            std::string url = value("an address");
            std::string why;
            // The address is stored only if it passes, and the reason for a refusal goes into the
            // message. When `cloudUrl` stays empty, the stored preference is used instead.
            if (BackendClient::ValidEndpoint(url, &why))
                o.cloudUrl = url;
            else
                o.errors.push_back("--cloud-url " + url + ": " + why);
        } else if (arg == "--help" || arg == "-h")
            o.help = true;
        else
            o.errors.push_back("unknown option " + arg);
    }
    // Skipped after any error, since the combinations would be judged on half-filled options and
    // add misleading messages. Help and version runs need no such checks and should not depend on
    // what is on disk.
    if (o.errors.empty() && !o.help && !o.version) CheckCombinations(o);
    return o;
}

// Written by hand and not derived from ParseOptions, so a new option or a changed default must be
// entered in both places. main sends the text to standard output for --help and to standard error
// after bad options.
std::string UsageText() {
    return "Usage: portolan [options]\n"
           "  --headless            run without a window, sound device or real clock\n"
           "  --frames N            stop after N frames (headless frames are 1/60 s of virtual time)\n"
           "  --log-frame-rate      log the frame rate of a played run every 10 s (frames drawn, frames\n"
           "                        that showed nothing new, time minimised)\n"
           "  --bench-frames N      frame profile: after a warm-up, N frames measured (fps, CPU, draws,\n"
           "                        triangles, state changes), then N frames timing each render pass\n"
           "  --data-dir DIR        keep save files and preferences in DIR\n"
           "  --seed S              seed the random source\n"
           "  --window-size WxH     window size in pixels (default 1280x720)\n"
           "  --fullscreen          start in full screen (F11 toggles)\n"
           "  --screenshot FILE     write a PNG of the last frame (needs a window)\n"
           "  --screenshot-at F:FILE  write a PNG after frame F (repeatable; needs a window)\n"
           "  --start NAME          start with a scene, interface or popup, as if opened directly;\n"
           "                        NAME may carry its kind: Scene:Game, Interface:InGameInterface,\n"
           "                        Popup:CalibrateTiltPopup\n"
           "  --click NAME@F        click the button object NAME at frame F (repeatable)\n"
           "  --type TEXT@F         type TEXT into the focused text field at frame F (repeatable; for\n"
           "                        test runs: a command line is visible to other users of the machine)\n"
           "  --back-at F           press the back key at frame F (repeatable)\n"
           "  --boat NAME           sail this ship for the run\n"
           "  --camera N            start with camera rig N, counted as presses of the camera button\n"
           "  --quality LEVEL       graphics quality Low, Medium or High (kept as the player's setting)\n"
           "  --resolution LEVEL    rendering resolution Low, Medium or High (kept as the player's setting)\n"
           "  --rain LEVEL          rain of strength Light, Medium or Heavy over the ship once it sails\n"
           "  --open-sea            start the voyage in open water, away from every coast\n"
           "  --no-tutorial         count every tutorial as seen, so no lesson stops the voyage\n"
           "  --script FILE         sail a scripted voyage, headless or in a window (steps within a day)\n"
           "  --manoeuvres          run the ship handling trials and print the results\n"
           "  --port-flyover DIR    write one screenshot per port and a low one of its shore into the existing folder "
           "DIR (needs a display)\n"
           "  --port NAME           with --port-flyover: only this port\n"
           "  --cloud-url URL       the portolan-cloud server for cloud saves, e.g. https://cloud.example:8420\n"
           "                        (default: the \"CloudUrl\" setting; none means cloud saves are off)\n"
           "  --demo-scene          show the engine demo scene\n"
           "  --content-dir DIR     read the game's content from DIR instead of the installed copy\n"
           "  --version             print the version and exit\n"
           "Examples:\n"
           "  portolan --headless --frames 600 --start Scene:Game\n"
           "  portolan --start Popup:CalibrateTiltPopup --frames 300 --screenshot tilt.png\n"
           "Options that cannot be carried out print a message and exit with status 2.\n";
}

} // namespace portolan
