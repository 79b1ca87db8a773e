#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace portolan {

class Host;

/// One timed action of a voyage script.
struct VoyageStep {
    double time = 0; ///< seconds since the voyage started
    std::string action;
    std::vector<std::string> args;
    int line = 0;
};

/// A headless voyage: timed key presses for the keyboard scheme and checks, one per line:
///
///   # seconds  action  arguments
///   0      key LeftShift down
///   1.2    key LeftShift up
///   240    expect land-hit
///   240    stop
///   241    save
///   242    restart
///   243    expect at-checkpoint
///   244    end
///
/// Actions: `key <KeyName> down|up`, `stop` (engines off, checkpoint), `pause`, `resume`, `save`
/// (checkpoint), `restart` (a new run from the save files), `report` (one status line),
/// `expect land-hit | at-checkpoint | stopped | life-below <n>`, `end`. Lines are sorted by time;
/// equal times keep their order.
///
/// The job loop adds: `tutorials-seen` (marks every one-time tutorial seen, saves and starts a new
/// run from the files), `place job-board`, `place berth`, `place fuel` or `place repair` (the ship onto
/// that spot of the current port), `skip-to-destination`, `screenshot <File>` (in a window), `click <ButtonName>` (the
/// first button of that name that takes clicks, waiting up to 10 s for a popup to open), and the checks `expect popup
/// <Name> | no-popup | coins <n> | credits-at-least <n> | jobs-done <n> | stars <n> | parking <Result> | active-job |
/// no-job | paused | sailing | anchor-enabled | saved-coins <n> | saved-jobs <n>` (the last two read the save files on
/// disk). The first-run tutorial adds `expect tutorials-shown <Name,Name,...>` (every tutorial popup and tilt
/// calibration that came up, in order, since the voyage began, restarts included; `-` for none) and `expect
/// berth-distance <units>` (from the ship to its destination's berth, within half a unit).
class ScriptedVoyage {
public:
    /// Steps later than this are refused: a day of sailing is far beyond any test voyage.
    static constexpr double kMaxScriptSeconds = 24 * 60 * 60;

    /// Reads a script; on a bad line logs it, adds it to errors() and returns false.
    bool Parse(std::string_view text, std::string_view sourceName);
    bool Load(const std::string& path);
    const std::vector<VoyageStep>& steps() const { return steps_; }
    const std::vector<std::string>& errors() const { return errors_; }

    /// Sails the script in the sailing scene from the save files in the data folder, with the
    /// keyboard scheme, and prints a status line every `reportEvery` seconds of game time and one
    /// per check. Returns 0 when every check passed, 1 when one failed, 2 when the voyage could not
    /// start.
    /// Every 60 frames it also prints "voyage hash t=<s> <hex>", a hash of the ship's state (position,
    /// rotation, velocity, fuel, life), and at the end the hash of all of them, which hash() returns.
    int Run(double reportEvery = 10);
    /// The same on a headless host that is already open.
    int Run(Host& host, double reportEvery = 10);
    uint64_t hash() const { return hash_; }

    /// Key names as the script writes them ("LeftShift", "A", "RightArrow"); nullopt otherwise.
    static std::optional<KeyCode> ParseKey(std::string_view name);

private:
    std::vector<VoyageStep> steps_;
    std::vector<std::string> errors_;
    uint64_t hash_ = 0;
};

/// Loads and runs a voyage script (the `--script FILE` option of a headless run).
int RunScriptedVoyage(const std::string& scriptPath);
/// The same in a window of that size, drawn frame by frame; `screenshot FILE` steps write pictures.
int RunScriptedVoyageInWindow(const std::string& scriptPath, int width, int height);

} // namespace portolan
