// portolan-save: look into and write the game's save files.
//   portolan-save decode [--plain] FILE         print the JSON of a save file
//   portolan-save encode [--plain] JSON FILE    write FILE from a JSON text file ("-" reads stdin)
//   portolan-save check [--plain] [--as game|player] FILE
//                                               exit 0 when FILE reads back cleanly, 1 otherwise
//   portolan-save soak DIR [SAVES]            save the game's two files in DIR again and again, as
//                                               the game does, one more coin each time (for the kill
//                                               experiment, tools/kill_during_saves)
// --plain is for files written without scrambling (the port layouts).
#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/services/save_json.h"
#include "platform/services/save_package.h"
#include "state/game_status_tracker.h"
#include "state/saved_game_properties.h"
#include "state/saved_player_properties.h"

namespace {

using portolan::SaveJsonDocument;
using portolan::SavePackage;

int Usage() {
    std::cerr << "usage: portolan-save decode [--plain] FILE\n"
                 "       portolan-save encode [--plain] JSON FILE   (JSON may be - for standard input)\n"
                 "       portolan-save check [--plain] [--as game|player] FILE\n"
                 "       portolan-save soak DIR [SAVES]\n";
    return 2;
}

// The JSON text of a save file, or nullopt with the reason printed.
std::optional<std::string> ReadSaveText(const std::string& path, bool encrypted) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (SavePackage::ReadFileBytes(path, bytes, error)) {
    case SavePackage::ReadStatus::Missing:
        std::cerr << path << ": no such file\n";
        return std::nullopt;
    case SavePackage::ReadStatus::Unreadable:
    case SavePackage::ReadStatus::Failed:
        std::cerr << path << ": " << error << "\n";
        return std::nullopt;
    case SavePackage::ReadStatus::Ok:
        break;
    }
    std::string json;
    if (!SavePackage::DecodeText(bytes, encrypted, json, error)) {
        std::cerr << path << ": " << error << "\n";
        return std::nullopt;
    }
    return json;
}

bool ParseObject(const std::string& json, const std::string& where, SaveJsonDocument& document) {
    std::string error;
    if (!document.Parse(json, error)) {
        std::cerr << where << ": not JSON: " << error << "\n";
        return false;
    }
    if (!document.Root().IsObject()) {
        std::cerr << where << ": the top level is " << document.Root().TypeName() << ", not an object\n";
        return false;
    }
    return true;
}

int Decode(const std::string& path, bool encrypted) {
    const auto json = ReadSaveText(path, encrypted);
    if (!json) return 1;
    SaveJsonDocument document;
    std::string error;
    if (!document.Parse(*json, error)) {
        std::cerr << path << ": not JSON: " << error << "\n";
        return 1;
    }
    std::cout << document.Dump(2) << "\n";
    return 0;
}

int Encode(const std::string& jsonPath, const std::string& path, bool encrypted) {
    std::string text;
    if (jsonPath == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (SavePackage::ReadFileBytes(jsonPath, bytes, error) != SavePackage::ReadStatus::Ok) {
            std::cerr << jsonPath << ": cannot read" << (error.empty() ? "" : ": " + error) << "\n";
            return 1;
        }
        text.assign(bytes.begin(), bytes.end());
    }
    SaveJsonDocument document;
    if (!ParseObject(text, jsonPath, document)) return 1;
    const std::vector<std::uint8_t> bytes = SavePackage::EncodeText(document.Dump(), encrypted);
    std::string error;
    if (!SavePackage::WriteFileAtomically(path, bytes, error)) {
        std::cerr << path << ": " << error << "\n";
        return 1;
    }
    return 0;
}

// With a record kind, "clean" means what the game means: the game takes the file as it is, with
// no copy kept aside and nothing repaired. The verdict comes from the same SavePackage::Inspect.
template <class T> bool FitsRecord(const std::string& path, bool encrypted) {
    const portolan::SaveFileReport<T> report = SavePackage::Instance().Inspect<T>(path, encrypted);
    for (const auto& line : report.repairs)
        std::cerr << path << ": " << line << "\n";
    if (report.state != portolan::SaveFileState::Ok && report.state != portolan::SaveFileState::Repaired)
        std::cerr << path << ": " << report.message << "\n";
    return report.state == portolan::SaveFileState::Ok;
}

int Check(const std::string& path, bool encrypted, const std::string& kind) {
    const auto json = ReadSaveText(path, encrypted);
    if (!json) return 1;
    SaveJsonDocument document;
    if (!ParseObject(*json, path, document)) return 1;
    if (kind == "game" && !FitsRecord<portolan::SavedGameProperties>(path, encrypted)) return 1;
    if (kind == "player" && !FitsRecord<portolan::SavedPlayerProperties>(path, encrypted)) return 1;
    std::cout << path << ": ok\n";
    return 0;
}

// The game's own start and save path: the folder lock, the leftover temporaries, the load with
// its verdict on each file, then saves of both files. One line per save on standard output.
int Soak(const std::string& folder, long long saves) {
    portolan::Files::FolderLock lock;
    std::string error;
    switch (portolan::Files::FolderLock::Acquire(folder, lock, &error)) {
    case portolan::Files::FolderLock::Result::Locked:
        break;
    case portolan::Files::FolderLock::Result::Busy:
        std::cerr << "portolan-save: already running with this data folder (" << folder << ")\n";
        return 1;
    case portolan::Files::FolderLock::Result::Failed:
        std::cerr << "portolan-save: " << error << "\n";
        return 1;
    }
    const int leftovers = portolan::Files::RemoveLeftoverTemporaries(folder);
    portolan::LogCapture log;
    portolan::GameStatusTracker tracker(folder);
    if (!tracker.LoadGameStatus()) {
        std::cerr << "portolan-save: " << tracker.LoadFailure() << "\n";
        return 3;
    }
    for (const auto& line : log.Lines())
        if (line.find("corrupt") != std::string::npos || line.find("damaged") != std::string::npos)
            std::cout << "damaged: " << line << "\n";
    std::cout << "start coins=" << tracker.TotalCoins() << " leftovers=" << leftovers << std::endl;
    for (long long n = 0; saves < 0 || n < saves; ++n) {
        tracker.SetTotalCoins(tracker.TotalCoins() + 1);
        tracker.SaveGameStatus(false);
        if (tracker.saveGameRequested) {
            std::cout << "save failed at coins=" << tracker.TotalCoins() << std::endl;
            for (const auto& line : log.Lines())
                std::cerr << line << "\n";
            return 4;
        }
        std::cout << "saved coins=" << tracker.TotalCoins() << std::endl;
        log.Clear();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    portolan::Log::SetConsoleEnabled(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string command = args.front();
    args.erase(args.begin());

    bool encrypted = true;
    std::string kind;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--plain") {
            encrypted = false;
        } else if (args[i] == "--as" && i + 1 < args.size()) {
            kind = args[++i];
            if (kind != "game" && kind != "player") return Usage();
        } else {
            positional.push_back(args[i]);
        }
    }
    if (command == "decode" && positional.size() == 1) return Decode(positional[0], encrypted);
    if (command == "encode" && positional.size() == 2) return Encode(positional[0], positional[1], encrypted);
    if (command == "check" && positional.size() == 1) return Check(positional[0], encrypted, kind);
    if (command == "soak" && (positional.size() == 1 || positional.size() == 2)) {
        long long saves = -1;
        if (positional.size() == 2) {
            const std::string& text = positional[1];
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), saves);
            if (ec != std::errc() || end != text.data() + text.size() || saves < 0) return Usage();
        }
        return Soak(positional[0], saves);
    }
    return Usage();
}
