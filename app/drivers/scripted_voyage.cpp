/*
 * Plays a timed text script against the game's sailing scene and tells through the exit code
 * whether the script's checks held. Parse turns the text into steps sorted by time and rejects
 * malformed lines, so Run can read a step's arguments without testing them again; call Run only
 * after Load or Parse has returned true. Run builds the scene through StartRun, then alternates
 * between the steps that are due and one fixed frame of the host. A restart builds the scene anew
 * from the save files, while the clock, the failure count, the noted checkpoint and the running
 * hash carry over.
 */
#include "drivers/scripted_voyage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/units.h"
#include "core/game_manager.h"
#include "core/game_scenes.h"
#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "core/sailing_start_up.h"
#include "input/user_input_manager.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/host/host.h"
#include "platform/input/scripted_input.h"
#include "platform/math/mathf.h"
#include "platform/render/renderer.h"
#include "ship/boat_engine.h"
#include "state/game_status_tracker.h"
#include "ui/assets_loader_manager.h"
#include "ui/generic_popup.h"
#include "ui/hud/in_game_interface.h"
#include "ui/my_button.h"
#include "world/ports_manager.h"

namespace portolan {

namespace {

// The fixed step of the voyage in seconds. The 600-frame wait of a click (10 s) and the hash taken
// on each 60th frame (1 s) are counted in frames of this length, so change them together.
constexpr float kFrame = 1.0f / 60.0f;

struct KeyName {
    const char* name;
    KeyCode key;
};
// Only keys with a word for a name need a row here; ParseKey works out the letters A to Z itself.
constexpr KeyName kKeys[] = {
    {"LeftArrow", KeyCode::LeftArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"LeftShift", KeyCode::LeftShift},
    {"RightShift", KeyCode::RightShift},
    {"LeftControl", KeyCode::LeftControl},
    {"RightControl", KeyCode::RightControl},
    {"Space", KeyCode::Space},
    {"Escape", KeyCode::Escape},
    {"Return", KeyCode::Return},
};

// Parse accepts just these words, and Run has one branch for each. A word added here without a
// branch in Run would pass the parser and then do nothing.
const std::vector<std::string> kActions = {
    "key",     "pad",        "stop",   "pause",          "resume", "save",
    "restart", "report",     "expect", "tutorials-seen", "place",  "skip-to-destination",
    "click",   "screenshot", "end"};

/// Checks of the job loop that take one argument.
const std::vector<std::string> kValueChecks = {
    "coins",       "credits-at-least", "jobs-done",        "xp",     "stars",           "parking",       "popup",
    "saved-coins", "saved-jobs",       "moved-from-start", "turned", "tutorials-shown", "berth-distance"};

/// Controller names of the voyage script's pad lines.
const std::pair<const char*, GamepadAxis> kPadAxes[] = {{"LeftX", GamepadAxis::LeftX},
                                                        {"LeftY", GamepadAxis::LeftY},
                                                        {"RightX", GamepadAxis::RightX},
                                                        {"RightY", GamepadAxis::RightY},
                                                        {"LeftTrigger", GamepadAxis::LeftTrigger},
                                                        {"RightTrigger", GamepadAxis::RightTrigger}};
const std::pair<const char*, GamepadButton> kPadButtons[] = {{"A", GamepadButton::A},
                                                             {"B", GamepadButton::B},
                                                             {"X", GamepadButton::X},
                                                             {"Y", GamepadButton::Y},
                                                             {"Back", GamepadButton::Back},
                                                             {"Start", GamepadButton::Start},
                                                             {"LeftShoulder", GamepadButton::LeftShoulder},
                                                             {"RightShoulder", GamepadButton::RightShoulder},
                                                             {"DPadUp", GamepadButton::DPadUp},
                                                             {"DPadDown", GamepadButton::DPadDown},
                                                             {"DPadLeft", GamepadButton::DPadLeft},
                                                             {"DPadRight", GamepadButton::DPadRight}};

// Exact, case-sensitive search of a name table. ValidPadLine uses the empty result to reject a
// line, which is why Run may dereference the result for the same name.
template <class T, size_t N>
std::optional<T> Named(const std::pair<const char*, T> (&table)[N], const std::string& name) {
    // The comparison is between a std::string and a C string, so it compares the text and not the
    // pointers.
    for (const auto& [n, v] : table)
        if (name == n) return v;
    return std::nullopt;
}

/// "pad connect", "pad disconnect", "pad axis <name> <-1 ... 1>" or "pad <button> down|up".
bool ValidPadLine(const std::vector<std::string>& a) {
    if (a.size() == 1) return a[0] == "connect" || a[0] == "disconnect";
    // The word "axis" is tested ahead of the button form, which has two words, so the argument
    // count keeps the two apart.
    if (a.size() == 3 && a[0] == "axis") {
        char* end = nullptr;
        const float v = std::strtof(a[2].c_str(), &end);
        // The end pointer must have reached the terminator, so "0.5x" is refused although strtof
        // reads 0.5 from it. "nan" is refused too, since both range comparisons are false for it.
        return Named(kPadAxes, a[1]) && end && *end == 0 && v >= -1 && v <= 1;
    }
    return a.size() == 2 && Named(kPadButtons, a[0]) && (a[1] == "down" || a[1] == "up");
}
/// Checks without an argument.
const std::vector<std::string> kFlagChecks = {"land-hit", "at-checkpoint", "stopped", "active-job",    "no-job",
                                              "no-popup", "paused",        "sailing", "anchor-enabled"};

bool Contains(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

/// The popup on show, or nullptr.
GenericPopup* ShownPopup() {
    // A current popup object without a GenericPopup component counts as no popup here, while the
    // tutorial list in Run goes by the object's name alone.
    GameObject* current = AssetsLoaderManager::CurrentPopUp();
    return current ? current->GetComponent<GenericPopup>() : nullptr;
}

/// The first active button of that name that would take a click now: interactable, and on a
/// popup that finished opening when it lies on one.
MyButton* ClickableButton(const std::string& name) {
    // Several buttons may share a name, for instance on different screens. One that cannot take a
    // click is passed over and the search goes on, so the result is null only when none of them
    // qualifies.
    for (MyButton* button : FindObjectsOfType<MyButton>()) {
        if (button->gameObject().name() != name || !button->IsInteractable()) continue;
        GenericPopup* popup = nullptr;
        for (Transform* t = &button->transform(); t && !popup; t = t->parent())
            popup = t->gameObject().GetComponent<GenericPopup>();
        // The loop above climbed from the button through its parents and stopped at the nearest
        // popup. A button outside a popup leaves the pointer null and skips this test.
        if (popup && !popup->buttonsAreEnabled) continue;
        return button;
    }
    return nullptr;
}

/// The sailing scene of one run, built from the save files like a fresh start of the game.
struct Run {
    // Neither pointer is owned. Both belong to the scene that one StartRun call built, so a
    // restart must replace the whole struct and not keep copies of them.
    LevelManager* level = nullptr;
    GameStatusTracker* status = nullptr;
    // Position and heading right after the start, against which "moved-from-start" and "turned"
    // measure. A restart takes them afresh.
    Vector3 startPosition;
    float startHeading = 0;
};

// Resets the engine, creates the game manager and loads the sailing scene. The result is empty
// when the scene does not load or its level is not initialized after one frame. The two frames run
// here are not added to the voyage's clock.
std::optional<Run> StartRun(Host& host, InputOptions scheme) {
    Engine::Reset();
    // In a window the screens are drawn: the game's own scenes with their canvases and camera.
    if (host.window()) GameScenes::RegisterAll();
    // The application root as the game has it, reading the save files; no title screen.
    GameObject* root = GameObject::Create("GameManager");
    auto* manager = root->AddComponent<GameManager>();
    // Set before the first frame runs, so that this frame already finds the title screen turned
    // off.
    manager->showTitleScreen = false;
    host.RunFrame(kFrame);
    Run run;
    run.status = manager->GameStatus();
    // Works on a copy in which only the input scheme changes; the player's other settings stay as
    // saved, or at their defaults when there are none. It goes back into the status before the
    // scene loads, so the scene starts under the wanted scheme.
    SettingsProperties settings = run.status->savedGameProperties.settings.value_or(SettingsProperties{});
    if (settings.input != scheme)
        Log::Info(std::string("Voyage: sailing with the ") + std::string(ToString(scheme)) + " scheme.");
    settings.input = scheme;
    run.status->savedGameProperties.settings = settings;
    RegisterSailingScene();
    if (!SceneManager::LoadSceneNow("Game")) return std::nullopt;
    host.RunFrame(kFrame);
    run.level = LevelManager::Instance();
    // The level has had one frame to set itself up by now; one that is absent or still
    // uninitialized counts as a failed start, which spares the callers a test of the pointer.
    if (!run.level || !run.level->IsInitialized()) return std::nullopt;
    // The in-game display resumes sailing once it is up; that restores the checkpointed motion.
    run.level->GameResume();
    BoatEngine* ship = run.level->GetBoatEngine();
    // Read after GameResume, because resuming can change the ship's state from the saved
    // checkpoint; the baselines have to describe the ship as the voyage finds it.
    run.startPosition = ship->transform().position();
    run.startHeading = ship->transform().eulerAngles().y;
    return run;
}

// Prints one status line, labelled with the given word. The speed is multiplied by the display's
// factor, so it is the figure a player would read and not metres per second.
void PrintStatus(double t, const Run& run, const char* what) {
    BoatEngine* ship = run.level->GetBoatEngine();
    Vector3 p = ship->transform().position();
    std::printf("voyage t=%.1f %s x=%.1f z=%.1f heading=%.1f speed_shown=%.1f rpm=%.0f life=%.2f fuel=%.1f "
                "land_hits=%d port=%s port_distance=%.0f level=%.2f\n",
                t, what, p.x, p.z, ship->transform().eulerAngles().y,
                ship->Velocity().Magnitude() * units::kShownSpeedFactor, ship->GetBoatRPM(), ship->GetBoatLife(),
                ship->GetBoatFuel(), ship->LandHits(), run.level->ClosestPortName().c_str(),
                run.level->DistanceToClosestPort(), run.level->GetSpeedLevel());
}

/// FNV-1a over the ship's state, quantised (centimetres, 1e-4 of a quaternion component, centimetres
/// per second, hundredths of fuel, thousandths of life) so that the hash holds across builds.
uint64_t HashShipState(const BoatEngine& ship) {
    // Each value is rounded to a whole number before hashing: x = 12.34 m becomes 1234, and a
    // drift far below a centimetre usually leaves it there. The order of the values is part of the
    // hash, so reordering or adding one changes the printed hashes.
    Vector3 p = ship.transform().position();
    Quaternion q = ship.transform().rotation();
    Vector3 v = ship.Velocity();
    const int64_t values[] = {
        std::llround(p.x * 100.0),
        std::llround(p.y * 100.0),
        std::llround(p.z * 100.0),
        std::llround(q.x * 1e4),
        std::llround(q.y * 1e4),
        std::llround(q.z * 1e4),
        std::llround(q.w * 1e4),
        std::llround(v.x * 100.0),
        std::llround(v.y * 100.0),
        std::llround(v.z * 100.0),
        std::llround(ship.GetBoatFuel() * 100.0),
        std::llround(ship.GetBoatLife() * 1000.0),
    };
    // The standard 64-bit FNV offset basis; the multiplier below is the matching FNV prime.
    uint64_t h = 14695981039346656037ull;
    for (int64_t value : values)
        for (int byte = 0; byte < 8; ++byte) {
            // Shifting takes the lowest byte first whatever the machine's byte order. The cast to
            // unsigned gives negative values a defined bit pattern, so a position west of the
            // origin hashes the same way everywhere.
            h ^= (uint64_t(value) >> (8 * byte)) & 0xffu;
            // Multiplying after the exclusive-or is what makes this FNV-1a; the reverse order
            // would be FNV-1 and give other hashes.
            h *= 1099511628211ull;
        }
    return h;
}

} // namespace

// Looks in the name table first and then takes a single capital letter. The result is empty for
// anything else, lower-case letters included.
std::optional<KeyCode> ScriptedVoyage::ParseKey(std::string_view name) {
    for (const KeyName& k : kKeys)
        if (name == k.name) return k.key;
    // Relies on KeyCode numbering A to Z without gaps: "D" gives A + 3.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return KeyCode(int(KeyCode::A) + (name[0] - 'A'));
    return std::nullopt;
}

// Replaces the steps and errors of an earlier parse. A bad line is noted and skipped and reading
// goes on, so one call reports the faults of the whole script. The result is true only when no
// error was noted; after a false result steps_ may still hold the good lines.
bool ScriptedVoyage::Parse(std::string_view text, std::string_view sourceName) {
    steps_.clear();
    errors_.clear();
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    // Captures the line number by reference, so a message names the line being read at that
    // moment, in the form "source:line: reason".
    auto fail = [&](const std::string& why) {
        std::string message = std::string(sourceName) + ":" + std::to_string(lineNo) + ": " + why;
        Log::Error("Voyage script: " + message);
        errors_.push_back(message);
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Cuts off a comment: "12.5 key W down # ahead" leaves "12.5 key W down ". Without a '#',
        // find returns npos and substr keeps the whole line.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::string timeText;
        // A line that is blank or holds just a comment has no first word and is skipped without an
        // error; it still counts in the line numbers.
        if (!(words >> timeText)) continue;
        VoyageStep step;
        step.line = lineNo;
        char* end = nullptr;
        step.time = std::strtod(timeText.c_str(), &end);
        // The number must use up the whole word, so "3s" is refused. The finite test is needed
        // because strtod also reads "inf" and "nan", and a nan time would break the ordering the
        // sort depends on.
        if (end == timeText.c_str() || *end != '\0' || !std::isfinite(step.time) || step.time < 0) {
            fail("'" + timeText + "' is not a time in seconds");
            continue;
        }
        if (step.time > kMaxScriptSeconds) {
            fail("time " + timeText + " lies beyond a day (" + std::to_string(int(kMaxScriptSeconds)) + " s)");
            continue;
        }
        // A line with a time and nothing after it leaves the action empty and is reported here as
        // unknown.
        if (!(words >> step.action) || std::find(kActions.begin(), kActions.end(), step.action) == kActions.end()) {
            fail("unknown action '" + step.action + "'");
            continue;
        }
        // Arguments are split at white space with no quoting, so a button or file name with a
        // space in it cannot be written as one argument.
        for (std::string word; words >> word;)
            step.args.push_back(word);
        // The count is tested first, which keeps the two index accesses within the list. Passing
        // this test is what lets Run dereference ParseKey's result.
        if (step.action == "key" &&
            (step.args.size() != 2 || !ParseKey(step.args[0]) || (step.args[1] != "down" && step.args[1] != "up"))) {
            fail("key needs a key name and down or up");
            continue;
        }
        if (step.action == "pad" && !ValidPadLine(step.args)) {
            fail("pad needs connect, disconnect, axis <LeftX|LeftY|RightX|RightY|LeftTrigger|RightTrigger> <-1 ... 1> "
                 "or a button (A, B, X, Y, Start, LeftShoulder, DPadLeft, ...) and down or up");
            continue;
        }
        // A flag check must stand alone and a value check must have exactly one argument.
        // "life-below" takes one as well but is in neither list, so it is named here.
        if (step.action == "expect") {
            bool known =
                !step.args.empty() &&
                ((Contains(kFlagChecks, step.args[0]) && step.args.size() == 1) ||
                 ((Contains(kValueChecks, step.args[0]) || step.args[0] == "life-below") && step.args.size() == 2));
            if (!known) {
                fail("expect needs a check: land-hit, at-checkpoint, stopped, life-below <n>, coins <n>, ...");
                continue;
            }
        }
        if (step.action == "screenshot" && step.args.size() != 1) {
            fail("screenshot needs a file name");
            continue;
        }
        if ((step.action == "click" && step.args.size() != 1) ||
            (step.action == "place" &&
             (step.args.size() != 1 || (step.args[0] != "job-board" && step.args[0] != "berth" &&
                                        step.args[0] != "fuel" && step.args[0] != "repair")))) {
            fail(step.action == "click" ? "click needs a button name" : "place needs job-board, berth, fuel or repair");
            continue;
        }
        steps_.push_back(std::move(step));
    }
    // The reading loop leaves lineNo at the last line, so it is set to 0 for a message about the
    // script as a whole. A script whose lines were all refused has its errors already and does not
    // get this one.
    if (steps_.empty() && errors_.empty()) {
        lineNo = 0;
        fail("the script has no steps");
    }
    // Run walks the steps with a single index and needs them in ascending time. The stable sort
    // keeps steps of equal time in script order, so "5 stop" written above "5 save" still stops
    // the ship first.
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const VoyageStep& a, const VoyageStep& b) { return a.time < b.time; });
    return errors_.empty();
}

// Reads the file up to the text file size cap and hands it to Parse with the path as source name.
// An unreadable file gives false and a single error in place of any earlier ones.
bool ScriptedVoyage::Load(const std::string& path) {
    const Files::ReadResult read = Files::ReadBounded(path, Files::Caps::kTextFile);
    if (read.status != Files::ReadStatus::Ok) {
        errors_ = {"cannot read " + path + ": " + read.error};
        Log::Error("Voyage script: cannot read " + path + ": " + read.error);
        return false;
    }
    return Parse(read.bytes, path);
}

int ScriptedVoyage::Run(double reportEvery) {
    // The keys come from the script.
    auto host = Host::CreateHeadless(HostOptions::SimulationOnly());
    return Run(*host, reportEvery);
}

// Plays the parsed steps and returns 0 when no check failed, 1 when at least one did, and 2 when
// the scene could not be started or restarted. A failed check does not stop the voyage, so one run
// shows the outcome of the later checks too.
int ScriptedVoyage::Run(Host& host, double reportEvery) {
    // The pointer is dereferenced untested: the host must have been created with scripted input.
    ScriptedInput& keys = *host.scriptedInput();
    // A script that touches a controller sails under the gamepad scheme, any other under the keyboard.
    const bool usesPad =
        std::any_of(steps_.begin(), steps_.end(), [](const VoyageStep& s) { return s.action == "pad"; });
    // Chosen once from the whole script and used for restarts as well, so the scheme does not
    // change halfway.
    const InputOptions scheme = usesPad ? InputOptions::Gamepad : InputOptions::Keyboard;
    // The qualifier is needed because inside this class plain Run names the member function and
    // hides the struct.
    std::optional<portolan::Run> run = StartRun(host, scheme);
    if (!run) {
        std::printf("voyage could not start: the sailing scene did not load\n");
        return 2;
    }
    // The keys the script has down at present, kept so that a restart can let them go.
    std::vector<KeyCode> held;
    SerializableTransform checkpoint;
    bool haveCheckpoint = false;
    int failures = 0;
    double t = 0;
    double nextReport = 0;
    size_t next = 0;
    auto check = [&](bool ok, const std::string& what) {
        std::printf("voyage t=%.1f check %s: %s\n", t, what.c_str(), ok ? "pass" : "FAIL");
        if (!ok) ++failures;
    };
    // Every tutorial popup (and the tilt calibration) that came up, in order, across restarts.
    std::vector<std::string> tutorialsShown;
    // A name is recorded only when it differs from that of the frame before, so a popup that stays
    // open for many frames is listed once. Closing it resets this to empty, and a second opening
    // is listed again.
    std::string lastPopup;
    auto notePopup = [&] {
        GameObject* current = AssetsLoaderManager::CurrentPopUp();
        const std::string name = current ? current->name() : std::string();
        if (name != lastPopup && (name.rfind("Tutorial", 0) == 0 || name == "CalibrateTiltPopup"))
            tutorialsShown.push_back(name);
        lastPopup = name;
    };
    bool ended = false;
    int frame = 0;
    hash_ = 14695981039346656037ull;
    PrintStatus(t, *run, "start");
    // A pass runs the due steps, tests for the end, reports if it is time, and then advances one
    // frame. A step therefore acts before the frame that follows its time.
    while (!ended && next <= steps_.size()) {
        // A step runs in the first pass whose clock has reached its time: one at 0.02 s waits for
        // two frames (0.033 s). The small tolerance absorbs the rounding that builds up as t is
        // summed.
        while (next < steps_.size() && steps_[next].time <= t + 1e-9) {
            const VoyageStep& s = steps_[next++];
            // Fetched again for each step, because a restart replaces *run and the level with it.
            // The restart branches must not use this reference after StartRun.
            LevelManager& level = *run->level;
            if (s.action == "key") {
                KeyCode key = *ParseKey(s.args[0]);
                if (s.args[1] == "down") {
                    keys.Next().PressKey(key);
                    held.push_back(key);
                } else {
                    keys.Next().ReleaseKey(key);
                    // Removes each copy of the key, so one release also clears a key that was
                    // pressed twice.
                    std::erase(held, key);
                }
            } else if (s.action == "pad") {
                const std::vector<std::string>& a = s.args;
                if (a[0] == "connect") {
                    keys.Next().GamepadConnect(0);
                } else if (a[0] == "disconnect") {
                    keys.Next().GamepadDisconnect(0);
                } else if (a[0] == "axis") {
                    keys.Next().GamepadAxisTo(0, *Named(kPadAxes, a[1]), std::strtof(a[2].c_str(), nullptr));
                } else if (a[1] == "down") {
                    keys.Next().GamepadPress(0, *Named(kPadButtons, a[0]));
                } else {
                    keys.Next().GamepadRelease(0, *Named(kPadButtons, a[0]));
                }
            } else if (s.action == "stop") {
                level.StopBoat();
                PrintStatus(t, *run, "stop");
            } else if (s.action == "pause") {
                level.GamePause();
            } else if (s.action == "resume") {
                level.GameResume();
            } else if (s.action == "save") {
                level.SaveCheckpoint();
                checkpoint = run->status->BoatSerializableTransform();
                // A save request that is still pending after SaveCheckpoint counts as a failed
                // save. "at-checkpoint" then fails wherever the ship lies.
                haveCheckpoint = !run->status->saveGameRequested;
                PrintStatus(t, *run, haveCheckpoint ? "saved" : "save-failed");
            } else if (s.action == "restart") {
                // Lets go of the script's keys and runs a frame with the releases before the scene
                // is rebuilt, so a key has to be pressed again after a restart. That frame is not
                // added to t.
                for (KeyCode key : held)
                    keys.Next().ReleaseKey(key);
                held.clear();
                host.RunFrame(kFrame);
                // The new run has its own start position and heading. The checkpoint is kept on
                // purpose outside it, so "at-checkpoint" can compare the reloaded ship with what
                // was saved.
                run = StartRun(host, scheme);
                if (!run) {
                    std::printf("voyage could not restart\n");
                    return 2;
                }
                PrintStatus(t, *run, "restarted");
            } else if (s.action == "report") {
                PrintStatus(t, *run, "report");
            } else if (s.action == "tutorials-seen") {
                // The first-run tutorial would stop for its popups: a player who has seen it all.
                for (int i = 0; i < kEnumCount<ShowOneTime>; ++i)
                    run->status->MarkAsSeen(ShowOneTime(i));
                // Must come before StartRun, which reads the status back from the save files;
                // marks held only in memory would be lost there.
                run->status->SaveGameStatus(true);
                run = StartRun(host, scheme);
                if (!run) {
                    std::printf("voyage could not restart\n");
                    return 2;
                }
                PrintStatus(t, *run, "tutorials-seen");
            } else if (s.action == "place") {
                PortsManager* ports = level.GetPortsManager();
                // Qualified because the member Parse hides the free function template of that
                // name.
                std::optional<AllPorts> port = portolan::Parse<AllPorts>(run->status->GetCurrentPort());
                const std::string& where = s.args[0];
                // Without a ports manager or a known current port the spot is null. Parse admits
                // four words for the place, so the last case can only be "job-board".
                Transform* spot = !ports || !port     ? nullptr
                                  : where == "berth"  ? ports->GetParkingTransform(*port)
                                  : where == "fuel"   ? ports->GetFuelTransform(*port)
                                  : where == "repair" ? ports->GetRepairTransform(*port)
                                                      : ports->GetSelectMissionTransform(*port);
                // A null spot fails the check before PlaceBoatAtSpot is called.
                check(spot && PlaceBoatAtSpot(level.GetBoatEngine(), spot, true, 0),
                      "place " + s.args[0] + " of " + run->status->GetCurrentPort());
                level.StopBoat();
            } else if (s.action == "screenshot") {
                // Only a window has pictures; a headless voyage notes the step and sails on.
                if (host.window())
                    check(Renderer::CaptureScreenshot(s.args[0]), "screenshot " + s.args[0]);
                else
                    std::printf("voyage t=%.1f screenshot %s skipped: no window\n", t, s.args[0].c_str());
            } else if (s.action == "skip-to-destination") {
                level.SkipToDestination();
                PrintStatus(t, *run, "skipped");
            } else if (s.action == "click") {
                // A popup opens with an animation: wait for the button to take clicks, up to 10 s.
                MyButton* button = ClickableButton(s.args[0]);
                // Runs up to 600 frames (10 s) itself. They count towards t, so steps that fall
                // due during the wait run in this same pass, right after the click.
                for (int i = 0; !button && i < 600; ++i) {
                    host.RunFrame(kFrame);
                    t += kFrame;
                    notePopup();
                    button = ClickableButton(s.args[0]);
                }
                check(button != nullptr, "click " + s.args[0]);
                if (button) UserInputManager::TriggerButtonClickEvent(&button->gameObject(), -1);
            } else if (s.action == "expect") {
                BoatEngine& ship = *run->level->GetBoatEngine();
                const std::string& what = s.args[0];
                GenericPopup* popup = ShownPopup();
                const std::string shown = popup ? popup->gameObject().name() : "none";
                const std::string arg = s.args.size() > 1 ? s.args[1] : "";
                // Whole-number form of the argument for the counting checks; for checks without an
                // argument it is 0 and goes unread.
                const long long n = std::strtoll(arg.c_str(), nullptr, 10);
                if (what == "moved-from-start") {
                    const Vector3 p = level.GetBoatEngine()->transform().position();
                    const float moved = (p - run->startPosition).Magnitude();
                    check(moved >= std::strtof(arg.c_str(), nullptr),
                          "moved-from-start " + arg + " (" + std::to_string(moved) + " m)");
                } else if (what == "turned") {
                    float turned = std::fabs(level.GetBoatEngine()->transform().eulerAngles().y - run->startHeading);
                    // Takes the shorter way round: from heading 350 to 20 the plain difference is
                    // 330, which becomes a turn of 30 degrees.
                    if (turned > 180) turned = 360 - turned;
                    check(turned >= std::strtof(arg.c_str(), nullptr),
                          "turned " + arg + " (" + std::to_string(turned) + " degrees)");
                } else if (what == "coins") {
                    check(run->status->TotalCoins() == n,
                          "coins " + arg + " (" + std::to_string(run->status->TotalCoins()) + ")");
                } else if (what == "credits-at-least") {
                    check(run->status->TotalCredits() >= n,
                          "credits-at-least " + arg + " (" + std::to_string(run->status->TotalCredits()) + ")");
                } else if (what == "xp") {
                    check(run->status->TotalXP() == n,
                          "xp " + arg + " (" + std::to_string(run->status->TotalXP()) + ")");
                } else if (what == "jobs-done") {
                    check(run->status->JobsDone() == n,
                          "jobs-done " + arg + " (" + std::to_string(run->status->JobsDone()) + ")");
                } else if (what == "stars") {
                    check(level.GetStarsFromParkingQuality() == n,
                          "stars " + arg + " (" + std::to_string(level.GetStarsFromParkingQuality()) + ")");
                } else if (what == "parking") {
                    check(ToString(level.parkingResult) == arg,
                          "parking " + arg + " (" + std::string(ToString(level.parkingResult)) + ")");
                } else if (what == "tutorials-shown") {
                    std::string joined;
                    for (const std::string& name : tutorialsShown)
                        joined += (joined.empty() ? "" : ",") + name;
                    // The names are joined with commas and no spaces, so the list fits into one
                    // script argument. "-" stands for an empty list.
                    check(joined == (arg == "-" ? "" : arg), "tutorials-shown " + arg + " (" + joined + ")");
                } else if (what == "berth-distance") {
                    // Across the ground, to the destination's berth.
                    Transform* berth = level.GetParkingTransform(run->status->GetDestinationPort());
                    const Vector3 d = berth ? ship.transform().position() - berth->position() : Vector3{};
                    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
                    const float wanted = std::strtof(arg.c_str(), nullptr);
                    // Height is left out of the distance. With 120 wanted, 119.6 passes and 119.4
                    // fails. A missing berth leaves the distance at 0 and fails on the first
                    // operand.
                    check(berth && std::fabs(distance - wanted) < 0.5f,
                          "berth-distance " + arg + " (" + std::to_string(distance) + ")");
                } else if (what == "popup") {
                    // With no popup open the name is "none", so "expect popup none" passes then.
                    check(shown == arg, "popup " + arg + " (" + shown + ")");
                } else if (what == "no-popup") {
                    check(!popup, "no-popup (" + shown + ")");
                } else if (what == "active-job") {
                    check(run->status->ActiveMission(), "active-job (" + run->status->GetDestinationPort() + ")");
                } else if (what == "no-job") {
                    check(!run->status->ActiveMission(), "no-job (" + run->status->GetDestinationPort() + ")");
                } else if (what == "paused") {
                    check(level.IsPaused(), "paused");
                } else if (what == "sailing") {
                    check(!level.IsPaused(), "sailing");
                } else if (what == "anchor-enabled") {
                    InGameInterface* display = level.GetInGameInterface();
                    check(display && display->ancoraButton && display->ancoraButton->IsInteractable(),
                          "anchor-enabled");
                } else if (what == "saved-coins" || what == "saved-jobs") {
                    // What the two files on disk hold, read by a tracker of its own.
                    GameObject* probe = GameObject::Create("SaveProbe");
                    auto* saved = probe->AddComponent<GameStatusTracker>(run->status->DataFolder());
                    const bool read = saved->LoadGameStatus();
                    const long long value = what == "saved-coins" ? saved->TotalCoins() : saved->JobsDone();
                    // Besides the number, the saved state must have the anchor tutorial marked as
                    // seen. A failed load fails the check whatever the number is.
                    check(read && value == n && saved->CanShow(ShowOneTime::TutorialAnchor) == false,
                          what + " " + arg + " (" + std::to_string(value) + (read ? "" : ", unreadable") + ")");
                    // Removed at once, so that the next frame does not run with a second status
                    // tracker in the scene.
                    DestroyImmediate(probe);
                } else if (what == "land-hit") {
                    check(ship.LandHits() > 0, "land-hit (" + std::to_string(ship.LandHits()) + " contacts)");
                } else if (what == "stopped") {
                    check(ship.Velocity().Magnitude() < 0.05f, "stopped");
                } else if (what == "life-below") {
                    check(ship.GetBoatLife() < std::strtof(s.args[1].c_str(), nullptr), "life-below " + s.args[1]);
                } else {
                    // "at-checkpoint" is the one check Parse admits that has no branch above. It
                    // needs the ship within 0.5 m across the ground and 0.5 degrees of the last
                    // save.
                    Vector3 p = ship.transform().position();
                    float dx = p.x - checkpoint.position.x, dz = p.z - checkpoint.position.z;
                    // DeltaAngle wraps around north, so 359.9 against 0.1 degrees counts as 0.2
                    // and not 359.8.
                    float dYaw = std::fabs(Mathf::DeltaAngle(ship.transform().eulerAngles().y, checkpoint.rotation.y));
                    char detail[160];
                    std::snprintf(detail, sizeof detail, "at-checkpoint (off by %.3f m, %.3f deg)",
                                  std::sqrt(dx * dx + dz * dz), dYaw);
                    check(haveCheckpoint && std::sqrt(dx * dx + dz * dz) < 0.5f && dYaw < 0.5f, detail);
                }
            } else if (s.action == "end") {
                ended = true;
                break;
            }
        }
        // The voyage ends as soon as the last step has run, with no further frame. To see the
        // effect of a closing key press, a script needs a later step such as "end".
        if (ended || next >= steps_.size()) break;
        if (t >= nextReport) {
            PrintStatus(t, *run, "sailing");
            // Advances from the planned time and not from t, so frame rounding does not shift the
            // reports: an interval of 10 gives about 0, 10 and 20 s.
            nextReport += reportEvery;
        }
        host.RunFrame(kFrame);
        t += kFrame;
        notePopup();
        // Once a second of game time: the ship's state hash, and the voyage's hash folds it in.
        if (++frame % 60 == 0) {
            uint64_t state = HashShipState(*run->level->GetBoatEngine());
            // Folding by exclusive-or and multiplication depends on order, so the final hash
            // covers the course of the voyage and not just the states it passed through.
            hash_ = (hash_ ^ state) * 1099511628211ull;
            std::printf("voyage hash t=%d %016llx\n", frame / 60, static_cast<unsigned long long>(state));
        }
    }
    PrintStatus(t, *run, "end");
    // The seconds are those of the frames run at the foot of the loop, which is also the number of
    // states folded in; frames of a click's wait are not among them.
    std::printf("voyage hash %016llx over %d s\n", static_cast<unsigned long long>(hash_), frame / 60);
    std::printf("voyage %s: %d check(s) failed\n", failures == 0 ? "passed" : "FAILED", failures);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

// Plays a script without a window. A script that does not load gives 2, the same code as a scene
// that does not start, so 1 is left for failed checks.
int RunScriptedVoyage(const std::string& scriptPath) {
    ScriptedVoyage voyage;
    if (!voyage.Load(scriptPath)) {
        for (const std::string& e : voyage.errors())
            std::fprintf(stderr, "portolan: %s\n", e.c_str());
        return 2;
    }
    return voyage.Run();
}

// As RunScriptedVoyage, but in a window, where screenshot steps write their pictures. A window
// that cannot be opened also gives 2.
int RunScriptedVoyageInWindow(const std::string& scriptPath, int width, int height) {
    ScriptedVoyage voyage;
    if (!voyage.Load(scriptPath)) {
        for (const std::string& e : voyage.errors())
            std::fprintf(stderr, "portolan: %s\n", e.c_str());
        return 2;
    }
    HostOptions options;
    options.width = width;
    options.height = height;
    // Frames advance the game by a fixed step, so they need not wait for the display and the
    // voyage may run faster than real time.
    options.vsync = false;
    options.scriptedInput = true; // the script's keys drive the ship, as headless
    std::string error;
    auto host = Host::CreateDesktop(options, &error);
    if (!host) {
        std::fprintf(stderr, "portolan: no window for the voyage: %s\n", error.c_str());
        return 2;
    }
    return voyage.Run(*host);
}

} // namespace portolan
