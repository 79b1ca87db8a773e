// Cost of a full save: both files, serialised, encoded, scrambled and replaced on disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/services/save_package.h"
#include "state/game_status_tracker.h"

namespace portolan {
namespace {

// A long-played game: every ship owned and decorated, every one-time item seen, three countdowns.
void FillRecord(GameStatusTracker& tracker) {
    // Plain assignments and loops with fixed values, so the benchmarks that call this measure the
    // same record on each run.
    SavedPlayerProperties& p = tracker.savedPlayerProperties;
    p.totalCoins = 98765432;
    p.totalXp = 48211;
    p.gameTime = 638712345678901234;
    p.realGameTime = 72345.125;
    // Each ship gets values worked from its index, so the entries differ: ship 4 has 0.4 as its
    // first red, flag value 8, and the numbers 1450 and 96.
    for (int i = 0; i < kShipCount; ++i) {
        UpgradeVisual visual;
        visual.bodyColor = {{0.1f * float(i), 0.5f, 0.25f, 1}, {1, 0, 0, 1}, {0.33f, 0.66f, 0.99f, 0.5f}};
        visual.textBody = {{TextPosition::Body, "TOLVEK", {255, 255, 255, 255}}};
        visual.currentFlag = FlagsEnum(i * 2);
        // The flag being flown is listed as owned too: the second entry has the same value as
        // currentFlag.
        visual.ownedFlags = {FlagsEnum::Tolvek, FlagsEnum(i * 2)};
        p.owenedBoats.emplace_back(BoatName(i), visual, 1600.0f - float(i) * 37.5f, 100.0f - float(i));
    }
    p.selectedBoat = "Container_Ship_3";
    p.currentPort = "Palermo";
    p.destinationPort = "Bari";
    p.boatTransform = SerializableTransform(12345.5f, 0, -6789.25f, 0, 271.5f, 0, 1, 1, 1);
    p.timeHolder = {{"RewardedVideo_Time", "-8584967390123456789", "06:00:00"},
                    {"RewardedVideo_Time_Coins", "-8584967390000000000", "00:30:00"},
                    {"RewardedVideo_Time_Dollars", "-8584967391111111111", "01:00:00"}};
    for (int i = 0; i < 12; ++i)
        p.showOneTime.push_back(ShowOneTime(i));
    tracker.savedGameProperties.settings = SettingsProperties{};
}

// Times the whole save call; the record is filled once before the loop, so building it is not
// timed.
void BM_SaveGameStatusForced(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    // The process id keeps two runs at the same time from writing into, and later deleting, each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("portolan-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    GameStatusTracker tracker(folder.string());
    FillRecord(tracker);
    for (auto _ : state) {
        tracker.SaveGameStatus(true);
        // A request flag still set after the call is taken as a save that did not get through.
        if (tracker.saveGameRequested) state.SkipWithError("save failed");
    }
    // Read after the loop, when a save has put the file there, and before remove_all takes it
    // away; file_size throws if the file is missing.
    state.counters["playerFileBytes"] = double(std::filesystem::file_size(tracker.PlayerFilePath()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveGameStatusForced)->Unit(benchmark::kMicrosecond);

// The same without the disk, to tell encoding cost from the flush to storage.
void BM_EncodePlayerRecord(benchmark::State& state) {
    GameStatusTracker tracker;
    FillRecord(tracker);
    for (auto _ : state) {
        auto bytes = SavePackage::EncodeRecord(tracker.savedPlayerProperties, true);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_EncodePlayerRecord)->Unit(benchmark::kMicrosecond);

void BM_DecodePlayerRecord(benchmark::State& state) {
    GameStatusTracker tracker;
    FillRecord(tracker);
    // Encoded once outside the loop, so only decoding is timed. The same flag goes to EncodeRecord
    // and DecodeRecord, so both sides agree on the form of the bytes.
    const auto bytes = SavePackage::EncodeRecord(tracker.savedPlayerProperties, true);
    for (auto _ : state) {
        // A fresh record for each pass, so no list entries are left from the one before; making
        // and destroying it is part of the time.
        SavedPlayerProperties record;
        std::string error;
        if (!SavePackage::DecodeRecord(bytes, true, record, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(record.totalCoins);
    }
}
BENCHMARK(BM_DecodePlayerRecord)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace portolan
