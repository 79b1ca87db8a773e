/*
 * Checks that what the tracker holds survives the trip through its files. SaveGameStatus packs the
 * two records and writes the game file, then the player file; Restart loads them into a new
 * tracker, as the next run of the game would. A file that cannot be decoded is moved to a
 * .corrupt-N name and defaults are used; one with bad members is copied aside, repaired and
 * loaded; one that cannot be read at all stops the load and blocks saving. The last tests, built
 * only with PORTOLAN_SAVE_TOOL, hold the command-line tool to the same judgement.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/application.h"
#include "platform/services/save_json.h"
#include "platform/services/save_package.h"
#include "state/full_record.h"
#include "state/game_status_tracker.h"
#include "state/tracker_fixture.h"

namespace portolan {
namespace {

using testing_support::FullGameRecord;
using testing_support::FullPlayerRecord;
using testing_support::ReadBytes;
using testing_support::TrackerTest;
using testing_support::WriteBytes;
using testing_support::WriteText;

using Persistence = TrackerTest;

// The JSON text inside a save file.
std::string DecodeFile(const std::string& path) {
    // EXPECT rather than ASSERT, since ASSERT returns without a value and would not compile in a
    // function that returns a string.
    std::string json, error;
    EXPECT_TRUE(SavePackage::DecodeText(ReadBytes(path), GameStatusTracker::encrypted, json, error)) << error;
    return json;
}

TEST_F(Persistence, NewInstallationStartsFromDefaultsWithoutWriting) {
    LogCapture log;
    tracker->LoadGameStatus();
    EXPECT_EQ(tracker->savedPlayerProperties, SavedPlayerProperties{});
    EXPECT_EQ(tracker->savedGameProperties, SavedGameProperties{});
    EXPECT_FALSE(tracker->savedGameProperties.settings.has_value());
    EXPECT_EQ(tracker->TotalCredits(), 50);
    // One line for each of the two files.
    EXPECT_EQ(log.Count("No save file"), 2);
    // Loading alone must leave the folder empty; the defaults reach the disk only through a save.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(Persistence, FilesLiveInTheApplicationDataFolderByDefault) {
    // No test here reads the application folder afterwards, so it is left pointing at this one.
    Application::SetPersistentDataPath(folder.File("data"));
    GameStatusTracker fresh;
    EXPECT_EQ(fresh.PlayerFilePath(), folder.File("data") + "/Player");
    // The unforced save below writes only if something has changed.
    fresh.SetTotalCoins(5);
    fresh.SaveGameStatus(false);
    EXPECT_TRUE(std::filesystem::exists(folder.File("data/Game")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("data/Player")));
}

TEST_F(Persistence, SavesOnlyWhenSomethingChangedUnlessForced) {
    tracker->SaveGameStatus(false);
    // No setter has run yet, so nothing is written.
    EXPECT_FALSE(std::filesystem::exists(tracker->GameFilePath()));

    tracker->SetJobsDone(3);
    tracker->SaveGameStatus(false);
    ASSERT_TRUE(std::filesystem::exists(tracker->GameFilePath()));
    ASSERT_TRUE(std::filesystem::exists(tracker->PlayerFilePath()));
    EXPECT_FALSE(tracker->saveGameRequested);

    // The second request finds nothing new: if it wrote, the removed files would come back.
    std::filesystem::remove(tracker->GameFilePath());
    std::filesystem::remove(tracker->PlayerFilePath());
    tracker->SaveGameStatus(false);
    EXPECT_FALSE(std::filesystem::exists(tracker->GameFilePath()));
    EXPECT_FALSE(std::filesystem::exists(tracker->PlayerFilePath()));

    // Forcing writes both files even with a clear flag.
    tracker->SaveGameStatus(true);
    EXPECT_TRUE(std::filesystem::exists(tracker->GameFilePath()));
    EXPECT_TRUE(std::filesystem::exists(tracker->PlayerFilePath()));
}

TEST_F(Persistence, TheNextStartReadsBackEveryField) {
    // Set directly, so the flag stays clear and the save has to be forced.
    tracker->savedPlayerProperties = FullPlayerRecord();
    tracker->savedGameProperties = FullGameRecord();
    tracker->SaveGameStatus(true);

    GameStatusTracker& later = Restart();
    EXPECT_EQ(later.savedPlayerProperties, FullPlayerRecord());
    EXPECT_EQ(later.savedGameProperties, FullGameRecord());
    EXPECT_EQ(later.savedPlayerProperties.selectMissionPort, "");
    EXPECT_EQ(later.SelectedBoat(), BoatName::Container_Ship_3);
    // Loading intact files is no change, so the new tracker has nothing to save.
    EXPECT_FALSE(later.saveGameRequested);
}

TEST_F(Persistence, ClearProgressWritesAFreshPlayerFileAndKeepsTheGameFile) {
    tracker->savedPlayerProperties = FullPlayerRecord();
    tracker->savedGameProperties = FullGameRecord();
    tracker->SaveGameStatus(true);
    // Kept to show later that clearing progress leaves the game file as it was, byte for byte.
    const auto gameBytes = ReadBytes(tracker->GameFilePath());

    tracker->ClearProgress();

    EXPECT_EQ(ReadBytes(tracker->GameFilePath()), gameBytes);
    // The file is parsed on its own, not loaded by a tracker, because a tracker would fill a
    // missing member with its default and hide the gap.
    SaveJsonDocument player;
    std::string error;
    ASSERT_TRUE(player.Parse(DecodeFile(tracker->PlayerFilePath()), error)) << error;
    std::int64_t credits = 0;
    double mapHeight = 0;
    ASSERT_TRUE(player.Root().Member("totalCredits").GetInt64(credits));
    ASSERT_TRUE(player.Root().Member("mapTransform").Member("position").Member("y").GetDouble(mapHeight));
    EXPECT_EQ(credits, 50);
    EXPECT_EQ(mapHeight, -128);
    // Empty lists must be written as empty arrays, not left out.
    for (const char* list : {"owenedBoats", "timeHolder", "showOneTime"}) {
        EXPECT_TRUE(player.Root().Member(list).IsArray()) << list;
        EXPECT_EQ(player.Root().Member(list).Size(), 0u) << list;
    }
    std::string text;
    ASSERT_TRUE(player.Root().Member("currentPort").GetString(text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(Restart().savedPlayerProperties, SavedPlayerProperties{});
}

TEST_F(Persistence, HasSaveSurvivesARestartAndATutorialReset) {
    tracker->savedPlayerProperties = FullPlayerRecord();
    tracker->SaveGameStatus(true);
    EXPECT_TRUE(Restart().HasSave());
    // next is the tracker that the Restart call above created.
    next->ResetTutorial();
    EXPECT_TRUE(next->HasSave()) << "the progress is still there";
    next->ClearProgress();
    EXPECT_FALSE(next->HasSave());
}

TEST_F(Persistence, CloudCopyIsTakenAndSaved) {
    SavedPlayerProperties cloud = FullPlayerRecord();
    cloud.totalCoins = 7;
    tracker->SetUserSavedProperties(cloud);
    // The flag is clear because the call has already saved the new record, which the restart
    // confirms.
    EXPECT_FALSE(tracker->saveGameRequested);
    EXPECT_EQ(Restart().savedPlayerProperties, cloud);
}

TEST_F(Persistence, DamagedFilesAreKeptAsideAndDefaultsUsed) {
    tracker->savedPlayerProperties = FullPlayerRecord();
    tracker->savedGameProperties = FullGameRecord();
    tracker->SaveGameStatus(true);
    const auto good = ReadBytes(tracker->PlayerFilePath());

    std::string utf8 = DecodeFile(tracker->PlayerFilePath());
    // A zero byte goes in front of each byte, which makes UTF-16 big-endian text of the ASCII
    // part.
    std::vector<std::uint8_t> bigEndian;
    for (char c : utf8) {
        bigEndian.push_back(0);
        bigEndian.push_back(std::uint8_t(c));
    }
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(99);
    // As long as the real file, so length alone does not give it away.
    std::vector<std::uint8_t> random(good.size());
    for (auto& b : random)
        b = std::uint8_t(rng());

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"zero length", {}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + long(good.size() * 2 / 3))},
        {"random bytes", random},
        {"UTF-8 text", std::vector<std::uint8_t>(utf8.begin(), utf8.end())},
        {"UTF-16 big-endian, unscrambled", bigEndian},
    };
    const std::string path = tracker->PlayerFilePath();
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every damaged file gets a name of its own: an earlier copy is never overwritten.
        const std::string kept = path + ".corrupt-" + std::to_string(++number);
        WriteBytes(path, c.bytes);
        LogCapture log;
        // The load moves the damaged file to its kept name, uses defaults for the player and still
        // reads the game file.
        GameStatusTracker& later = Restart();
        EXPECT_EQ(later.savedPlayerProperties, SavedPlayerProperties{});
        EXPECT_EQ(later.savedGameProperties, FullGameRecord()) << "the intact file still loads";
        EXPECT_EQ(log.Count(path + " could not be read"), 1);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(ReadBytes(kept), c.bytes);
        // One load makes one copy and no more.
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-" + std::to_string(number + 1)));

        // Playing on saves over the defaults without touching the kept copy.
        later.SetTotalCoins(10);
        later.SaveGameStatus(false);
        EXPECT_EQ(ReadBytes(kept), c.bytes);
        // This restart reads an intact file, so it adds no copy and the next case gets the next
        // number.
        EXPECT_EQ(Restart().TotalCoins(), 10);
    }
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), cases[0].bytes) << "the first copy survives the later ones";
}

TEST_F(Persistence, AFailedWriteKeepsTheStateDirty) {
    // A plain file where the folder should be makes the write of both files fail, even for root,
    // unlike a missing permission.
    WriteText(folder.File("not-a-folder"), "x");
    tracker->SetDataFolder(folder.File("not-a-folder"));
    LogCapture log;
    tracker->SetTotalXP(10);
    tracker->SaveGameStatus(false);
    EXPECT_TRUE(tracker->saveGameRequested);
    // Two errors: the player file is still tried after the game file has failed.
    EXPECT_EQ(log.Count("File Write Error: "), 2);
}

TEST_F(Persistence, APlayerFileThatFailsAfterTheGameFileKeepsTheStateDirty) {
    // The game file goes first; its success alone must not clear the flag.
    std::filesystem::create_directories(tracker->PlayerFilePath());
    tracker->SetTotalXP(10);
    tracker->SaveGameStatus(false);
    EXPECT_TRUE(std::filesystem::exists(tracker->GameFilePath()));
    EXPECT_TRUE(tracker->saveGameRequested);

    // Once the obstacle is gone, the flag that stayed up is enough for an unforced save to write.
    std::filesystem::remove(tracker->PlayerFilePath());
    tracker->SaveGameStatus(false);
    EXPECT_FALSE(tracker->saveGameRequested);
    EXPECT_EQ(Restart().TotalXP(), 10);
}

TEST_F(Persistence, MembersOfWrongTypeKeepTheirDefaultsTheRestLoadsAndTheOriginalIsKept) {
    const std::string json = std::string(PORTOLAN_TEST_FIXTURES) + "/saves/player_mixed_types.json";
    std::vector<std::uint8_t> text = ReadBytes(json);
    ASSERT_FALSE(text.empty()) << json;
    // Packed just as the game packs its files, so the faults lie in the JSON members and not in
    // the packing.
    const auto original = SavePackage::EncodeText(std::string(text.begin(), text.end()), GameStatusTracker::encrypted);
    WriteBytes(tracker->PlayerFilePath(), original);
    LogCapture log;
    GameStatusTracker& later = Restart();
    const SavedPlayerProperties& p = later.savedPlayerProperties;
    EXPECT_EQ(p.totalCoins, 2500);
    EXPECT_EQ(p.totalCredits, 50) << "\"lots\" is no number";
    EXPECT_EQ(p.jobsDone, 0) << "4.5 jobs";
    ASSERT_EQ(p.owenedBoats.size(), 2u) << "the entry that is a number is dropped";
    // Entries are repaired member by member: the unknown ship becomes the default one, but its
    // fuel of 300 stays.
    EXPECT_EQ(p.owenedBoats[1].name, BoatName::Tanker_Ship_0) << "ship 42 does not exist";
    EXPECT_EQ(p.owenedBoats[1].fuel, 300);
    EXPECT_EQ(p.dockingMode, DockingMode::None);
    EXPECT_EQ(p.currentPort, "Nice");
    EXPECT_EQ(p.mapTransform.position, Vector3(0, -128, 0));
    EXPECT_EQ(p.showOneTime, std::vector<ShowOneTime>{ShowOneTime::TutorialAnchor});
    EXPECT_EQ(log.Count("keeping the default"), 6);
    // The player's own values must survive the repaired record being saved over them.
    EXPECT_EQ(ReadBytes(tracker->PlayerFilePath() + ".corrupt-1"), original);
    EXPECT_TRUE(later.saveGameRequested) << "the repaired record is written at the next save";
}

// Many damaged variants of a real file: each must load, as the record or as defaults, and
// never crash or leave the damaged file where the next save would overwrite it.
TEST_F(Persistence, RandomlyDamagedFilesNeverCrashTheLoader) {
    tracker->savedPlayerProperties = FullPlayerRecord();
    tracker->SaveGameStatus(true);
    const auto good = ReadBytes(tracker->PlayerFilePath());
    const std::string json = DecodeFile(tracker->PlayerFilePath());
    const std::string path = tracker->PlayerFilePath();
    // Valid JSON of other types and sizes, among them 1e40, beyond float, and 99999999999, beyond
    // a 32-bit int.
    const char* replacements[] = {"null", "true", "\"x\"", "-1", "1e40", "[]", "{}", "[1,{\"a\":2}]", "99999999999"};

    std::mt19937 rng(2024);
    int loadedAsRecord = 0, loadedRepaired = 0, loadedAsDefaults = 0;
    // The four kinds of damage take turns, 375 rounds each.
    for (int round = 0; round < 1500; ++round) {
        std::vector<std::uint8_t> bytes;
        switch (round % 4) {
        case 0: // flip a few bytes of the scrambled file
            bytes = good;
            // The bound is drawn again on each pass and lies between 1 and 4, so one to four flips
            // are made. XOR with 1 to 255, never 0, makes each flip change its byte.
            for (int k = 0; k < 1 + int(rng() % 4); ++k)
                bytes[rng() % bytes.size()] ^= std::uint8_t(1 + rng() % 255);
            break;
        case 1: // cut it anywhere
            // A length from 0 to one byte short of the whole, so the file is always cut.
            bytes.assign(good.begin(), good.begin() + long(rng() % good.size()));
            break;
        case 2: { // valid JSON with one value swapped for something of another type
            std::string text = json;
            // The search starts at a random place; past the last colon it falls back to the first.
            std::size_t colon = text.find(':', rng() % text.size());
            if (colon == std::string::npos) colon = text.find(':');
            std::size_t end = colon + 1;
            int depth = 0;
            // Finds the end of the value: a comma at depth 0, or the bracket that closes the
            // object or list around it. In [1,2],"b" the first comma is at depth 1 and is passed;
            // the ] brings depth back to 0 and the next comma ends the scan.
            while (end < text.size()) {
                char c = text[end];
                if (c == '[' || c == '{') ++depth;
                // The test also counts a nested bracket down, as depth-- runs for each closing
                // one.
                if ((c == ']' || c == '}') && depth-- == 0) break;
                if (c == ',' && depth == 0) break;
                // Jumps to the closing quote, so commas and brackets inside a string are not
                // counted.
                if (c == '"') end = text.find('"', end + 1);
                ++end;
            }
            text.replace(colon + 1, end - colon - 1, replacements[rng() % std::size(replacements)]);
            bytes = SavePackage::EncodeText(text, true);
            break;
        }
        default: // noise of any length
            bytes.resize(rng() % 3000);
            for (auto& b : bytes)
                b = std::uint8_t(rng());
            break;
        }
        WriteBytes(path, bytes);
        // With the earlier copy gone, the name for this round is -1 again.
        std::filesystem::remove(path + ".corrupt-1");
        GameStatusTracker& later = Restart();
        const bool kept = std::filesystem::exists(path + ".corrupt-1");
        if (kept) {
            ASSERT_EQ(ReadBytes(path + ".corrupt-1"), bytes) << "round " << round;
        }
        // A file no longer at its path was moved aside as undecodable, which leaves the defaults;
        // a file still there was loaded, perhaps after repairs.
        if (!std::filesystem::exists(path)) {
            ++loadedAsDefaults;
            ASSERT_TRUE(kept) << "round " << round;
            ASSERT_EQ(later.savedPlayerProperties, SavedPlayerProperties{}) << "round " << round;
        } else {
            ++loadedAsRecord;
            // A repaired record is written back at the next save, so the original must be kept.
            ASSERT_EQ(kept, later.saveGameRequested) << "round " << round;
            if (kept) ++loadedRepaired;
        }
    }
    // These floors make sure the damage reached all three outcomes; without them the test would
    // also pass if the loader turned down each file.
    EXPECT_GT(loadedAsRecord, 300);
    EXPECT_GT(loadedRepaired, 100);
    EXPECT_GT(loadedAsDefaults, 700);
}

// A save that is there but out of reach is not damage: the game must stop and write nothing,
// or the defaults would replace progress that is still on disk.
TEST_F(Persistence, AnUnreadableSaveStopsTheStartAndNothingIsWritten) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    // Opening a FIFO for reading normally waits until someone opens it for writing, so a loader
    // that did not check the kind of file could hang here.
    const Case cases[] = {
        {"a folder in its place", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a FIFO in its place", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"no read permission",
         [](const std::string& path) {
             WriteBytes(path, SavePackage::EncodeText(R"({"totalCoins":777})", true));
             std::filesystem::permissions(path, std::filesystem::perms::none);
         }},
    };
    tracker->savedGameProperties = FullGameRecord();
    tracker->SaveGameStatus(true);
    const auto gameBytes = ReadBytes(tracker->GameFilePath());
    const std::string path = tracker->PlayerFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all also clears a folder left by the case before.
        std::filesystem::remove_all(path);
        c.make(path);
        if (std::string(c.what) == "no read permission" && ::access(path.c_str(), R_OK) == 0) {
            std::filesystem::remove(path);
            continue; // root reads whatever the permissions say
        }
        LogCapture log;
        // Built by hand, not by Restart, to see the result of LoadGameStatus itself.
        auto later = std::make_unique<GameStatusTracker>(folder.Path());
        EXPECT_FALSE(later->LoadGameStatus());
        EXPECT_NE(later->LoadFailure().find(path + " cannot be read"), std::string::npos) << later->LoadFailure();
        EXPECT_EQ(log.Count("cannot be read"), 1);
        later->SetTotalCoins(5);
        // Neither the change nor the force flag may get past the failed load.
        later->SaveGameStatus(true);
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
        EXPECT_EQ(ReadBytes(tracker->GameFilePath()), gameBytes) << "the game file is not rewritten either";
        std::error_code ec;
        // Looks for an empty file left where the save was. The error code keeps a failed query
        // from throwing, and a folder or FIFO stops at the first test.
        EXPECT_FALSE(std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0);
        // Gives the owner access again, undoing what the last case took away.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    }
}

// Values from a damaged or edited file are brought into their field's range one field at a
// time; the rest of the record loads, and the original is kept before the repair is saved.
TEST_F(Persistence, NumbersOutsideTheirRangeAreClampedFieldByField) {
    struct Case {
        const char* json;
        // The path of the member as the log line quotes it.
        const char* field;
        // Returns double so that int, float and double fields share one comparison; the expected
        // values are exact in each.
        double (*read)(const SavedPlayerProperties&);
        double expected;
    };
    // Fuel is cut to 1600, a position to 1e6, an acceleration to 1 and seconds to 1e15, while
    // damage and coins below 0 become 0. The two rows with 1e39 read x and z of the same input, to
    // show that z keeps its 12.
    const Case cases[] = {
        {R"({"owenedBoats":[{"name":7,"fuel":5000,"damage":80}]})", "owenedBoats[0].fuel",
         [](const SavedPlayerProperties& p) { return double(p.owenedBoats.at(0).fuel); }, 1600},
        {R"({"owenedBoats":[{"name":7,"fuel":800,"damage":-3}]})", "owenedBoats[0].damage",
         [](const SavedPlayerProperties& p) { return double(p.owenedBoats.at(0).damage); }, 0},
        {R"({"boatTransform":{"position":{"x":3.4e38,"y":0,"z":12}}})", "boatTransform.position.x",
         [](const SavedPlayerProperties& p) { return double(p.boatTransform.position.x); }, 1e6},
        // Beyond float: non-finite once stored, so that field alone keeps its default.
        {R"({"boatTransform":{"position":{"x":1e39,"y":0,"z":12}}})", "boatTransform.position.x",
         [](const SavedPlayerProperties& p) { return double(p.boatTransform.position.x); }, 0},
        {R"({"boatTransform":{"position":{"x":1e39,"y":0,"z":12}}})", "boatTransform.position.x",
         [](const SavedPlayerProperties& p) { return double(p.boatTransform.position.z); }, 12},
        {R"({"accMainPercent":7})", "accMainPercent",
         [](const SavedPlayerProperties& p) { return double(p.accMainPercent); }, 1},
        {R"({"totalCoins":-40})", "totalCoins", [](const SavedPlayerProperties& p) { return double(p.totalCoins); }, 0},
        {R"({"realGameTime":1e300})", "realGameTime", [](const SavedPlayerProperties& p) { return p.realGameTime; },
         1e15},
    };
    const std::string path = tracker->PlayerFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Removing the earlier copy keeps the name at -1 for each case.
        std::filesystem::remove(path + ".corrupt-1");
        const auto bytes = SavePackage::EncodeText(c.json, true);
        WriteBytes(path, bytes);
        LogCapture log;
        GameStatusTracker& later = Restart();
        EXPECT_EQ(c.read(later.savedPlayerProperties), c.expected);
        EXPECT_EQ(log.Count("'" + std::string(c.field) + "'"), 1);
        EXPECT_EQ(ReadBytes(path + ".corrupt-1"), bytes);
        EXPECT_TRUE(later.saveGameRequested);
    }

    // The count of starts cannot reach the end of int and overflow at the next start.
    WriteBytes(tracker->GameFilePath(), SavePackage::EncodeText(R"({"numberOfGameEnteries":2147483647})", true));
    EXPECT_EQ(Restart().NumberOfGameEntries(), 1000000000);
}

#ifdef PORTOLAN_SAVE_TOOL
// Runs the save tool through the shell and returns its exit code with stdout and stderr in one
// text. The code is -1 when popen fails or the command did not exit normally, for example after a
// signal.
std::pair<int, std::string> RunTool(const std::string& arguments) {
    const std::string command = std::string(PORTOLAN_SAVE_TOOL) + " " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    char buffer[4096];
    std::size_t n;
    // Read to the end before pclose, which closes the pipe and would cut off a tool that is still
    // printing.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Scans the text itself instead of using a JSON parser, so the order returned is the order in the
// file. It tracks just two things, whether it is inside a string and how deep the brackets are.
std::vector<std::string> TopLevelMembers(const std::string& json) {
    // Keys at depth one, in file order; the pretty printer puts each on its own line.
    std::vector<std::string> keys;
    int depth = 0;
    bool inString = false, escaped = false;
    std::string current;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"') {
                inString = false;
                // A string is a key only if a colon follows. In {"a":"b"} the a is followed by one
                // and is kept; b is followed by } and is not.
                std::size_t after = json.find_first_not_of(" \n", i + 1);
                if (depth == 1 && after != std::string::npos && json[after] == ':') keys.push_back(current);
            } else
                current += c;
            continue;
        }
        if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
    }
    return keys;
}

TEST_F(Persistence, ToolDecodesGameFilesInFieldOrderAndItsFilesLoadInTheGame) {
    tracker->savedPlayerProperties = FullPlayerRecord();
    tracker->savedGameProperties = FullGameRecord();
    tracker->SaveGameStatus(true);

    auto [decodeStatus, playerJson] = RunTool("decode " + tracker->PlayerFilePath());
    ASSERT_EQ(decodeStatus, 0) << playerJson;
    // Order counts: a new member of the record needs its place in this list, or the test fails.
    const std::vector<std::string> playerOrder = {"totalCredits",
                                                  "totalCoins",
                                                  "totalXp",
                                                  "allTimeCredits",
                                                  "allTimeCoins",
                                                  "jobsDone",
                                                  "distanceTraveled",
                                                  "gameTime",
                                                  "realGameTime",
                                                  "owenedBoats",
                                                  "selectedBoat",
                                                  "currentPort",
                                                  "coinsCurrentBalance",
                                                  "creditsCurrentBalance",
                                                  "coinsPreviousBalance",
                                                  "creditsPreviousBalance",
                                                  "boatTransform",
                                                  "mapTransform",
                                                  "boatVelocity",
                                                  "accMainPercent",
                                                  "accFrontPercent",
                                                  "accBackPercent",
                                                  "fuel",
                                                  "life",
                                                  "lightsOn",
                                                  "RPM",
                                                  "missionXP",
                                                  "bonusXP",
                                                  "dockingMode",
                                                  "haveSpeedBoost",
                                                  "speedBoostType",
                                                  "destinationPort",
                                                  "missionCategory",
                                                  "prize",
                                                  "missionDistance",
                                                  "selectMissionPort",
                                                  "timeHolder",
                                                  "showOneTime"};
    EXPECT_EQ(TopLevelMembers(playerJson), playerOrder);
    // Searched as text, since the number is past 2^53: doubles of this size lie 128 apart, and a
    // rounding on the way would change its digits.
    EXPECT_NE(playerJson.find("\"gameTime\": 638712345678901234"), std::string::npos);

    auto [gameStatus, gameJson] = RunTool("decode " + tracker->GameFilePath());
    ASSERT_EQ(gameStatus, 0) << gameJson;
    const std::vector<std::string> gameOrder = {"rateSeen",   "settings",        "numberOfGameEnteries",
                                                "playerRate", "shareOnFacebook", "freeCoinsGived"};
    EXPECT_EQ(TopLevelMembers(gameJson), gameOrder);

    // Another process writes the player file back from its JSON; this one reads it as the game would.
    WriteText(folder.File("player.json"), playerJson);
    // With the game's own file gone, what loads below can only come from the tool.
    std::filesystem::remove(tracker->PlayerFilePath());
    auto [encodeStatus, encodeOutput] =
        RunTool("encode " + folder.File("player.json") + " " + tracker->PlayerFilePath());
    ASSERT_EQ(encodeStatus, 0) << encodeOutput;
    EXPECT_EQ(RunTool("check --as player " + tracker->PlayerFilePath()).first, 0);
    EXPECT_EQ(Restart().savedPlayerProperties, FullPlayerRecord());
}

TEST_F(Persistence, ToolCheckTellsCleanFilesFromDamagedOnes) {
    tracker->SetTotalXP(1);
    tracker->SaveGameStatus(true);
    EXPECT_EQ(RunTool("check " + tracker->PlayerFilePath()).first, 0);
    EXPECT_EQ(RunTool("check --as game " + tracker->GameFilePath()).first, 0);
    // --plain expects an unscrambled file, so this one is turned down.
    EXPECT_EQ(RunTool("check --plain " + tracker->PlayerFilePath()).first, 1);
    EXPECT_EQ(RunTool("check " + folder.File("missing")).first, 1);

    auto bytes = ReadBytes(tracker->PlayerFilePath());
    // Three bytes short is enough to fail.
    bytes.resize(bytes.size() - 3);
    WriteBytes(folder.File("cut"), bytes);
    EXPECT_EQ(RunTool("check " + folder.File("cut")).first, 1);

    WriteBytes(folder.File("typed"), SavePackage::EncodeText(R"({"totalCoins":"many"})", true));
    EXPECT_EQ(RunTool("check " + folder.File("typed")).first, 0) << "valid JSON";
    // Only --as compares members with a record's fields: the file is valid JSON, but totalCoins
    // holds text, so the exit code is 1 and the output names the member.
    const auto [status, output] = RunTool("check --as player " + folder.File("typed"));
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("totalCoins"), std::string::npos) << output;
}
// The game takes a file as it is exactly when the tool's check passes it.
TEST_F(Persistence, GameAndToolAcceptAndRejectTheSameFiles) {
    tracker->savedPlayerProperties = FullPlayerRecord();
    tracker->SaveGameStatus(true);
    auto good = ReadBytes(tracker->PlayerFilePath());
    auto cut = good;
    cut.resize(cut.size() / 2);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // What both the tool and the game must answer.
        bool accepted;
    };
    const Case cases[] = {
        {"a full record", good, true},
        {"a few members", SavePackage::EncodeText(R"({"totalCoins":12,"currentPort":"Nice"})", true), true},
        {"a member of the wrong type", SavePackage::EncodeText(R"({"totalCredits":"123456"})", true), false},
        {"an unknown ship", SavePackage::EncodeText(R"({"owenedBoats":[{"name":42}]})", true), false},
        {"fuel beyond a full tank", SavePackage::EncodeText(R"({"owenedBoats":[{"fuel":1e9}]})", true), false},
        {"cut short", cut, false},
        {"not scrambled", SavePackage::EncodeText(R"({"totalCoins":12})", false), false},
    };
    const std::string path = tracker->PlayerFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path + ".corrupt-1");
        WriteBytes(path, c.bytes);
        // The tool goes first, because loading may move the file away.
        const bool toolAccepts = RunTool("check --as player " + path).first == 0;
        GameStatusTracker& later = Restart();
        // The game leaves two signs of rejection, the copy kept aside and the raised save flag; a
        // file taken as it is shows neither.
        const bool gameAccepts = !std::filesystem::exists(path + ".corrupt-1") && !later.saveGameRequested;
        EXPECT_EQ(toolAccepts, c.accepted);
        EXPECT_EQ(gameAccepts, c.accepted);
    }
}
#endif

} // namespace
} // namespace portolan
