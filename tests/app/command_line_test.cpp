/*
 * Runs the built game as a child process and judges it from outside, by its exit status, its
 * printed text and the files it leaves. Most tests go through RunGame, which waits for the run to
 * end. The lock test spawns its first game itself, because two must be alive at once, and the test
 * without a home builds its own shell command to change the folder and environment. Status 0 is a
 * finished run, 1 a data folder in use and 2 an option that was refused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/temp_dir.h"

extern char** environ;

namespace portolan {
namespace {

struct RunResult {
    // Stays -1 when the run could not be started, which matches none of the statuses the tests
    // expect.
    int status = -1;
    std::string output;
};

RunResult RunGame(const std::string& arguments) {
    // The shell splits the arguments, so quotes in them work: `--data-dir ''` reaches the game as
    // an empty text. popen reads only standard output, so standard error is joined to it to catch
    // the messages.
    const std::string command = std::string(PORTOLAN_EXE) + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    // The pipe is read to its end before pclose waits for the child; a game that filled an unread
    // pipe would block and never exit.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not the exit code, so the code has to be unpacked. A child ended
    // by a signal has none and is reported as -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Every option that cannot do what it says stops the run with a message and status 2.
TEST(CommandLineTest, OptionsThatCannotBeCarriedOutExitWithAMessage) {
    testing::TempDir dir;
    const std::string data = "--data-dir " + dir.str() + "/data ";
    // Opening the stream is enough to create the empty file. Each of these temporaries closes at
    // the end of its statement, so the files are complete before a game reads them.
    std::ofstream(dir.str() + "/empty.txt").flush();
    std::ofstream(dir.str() + "/comments.txt") << "# only a comment\n\n";
    // 1e308 still fits in a double, so it reads as a number and has to be turned down for its
    // size.
    std::ofstream(dir.str() + "/forever.txt") << "1e308 end\n";
    std::ofstream(dir.str() + "/a-file") << "x";
    struct Case {
        std::string arguments;
        const char* message;
    };
    // Each message is a fragment looked for anywhere in the output. Cases with their own
    // --data-dir give the option a second time, after the usable folder in `data`, so the later
    // one must be checked too. 2147483647 is the largest 32-bit int, where adding one would
    // overflow.
    const Case cases[] = {
        {"--camera 2147483647", "--camera needs a rig number"},
        {"--camera -1", "--camera needs a rig number"},
        {"--data-dir ''", "--data-dir needs a folder, not an empty text"},
        {"--data-dir " + dir.str() + "/a-file", "is a file, not a folder"},
        {"--headless --screenshot shot.png", "--screenshot needs a window"},
        {"--headless --screenshot-at 5:shot.png", "--screenshot-at needs a window"},
        {"--screenshot-at 5:/no/such/folder/shot.png --frames 10", "/no/such/folder does not exist"},
        {"--screenshot /no/such/folder/shot.png", "/no/such/folder does not exist"},
        {"--demo-scene --headless", "--demo-scene shows a window"},
        {"--headless --bench-frames 10", "--bench-frames measures what a window draws"},
        {"--bench-frames 0", "--bench-frames needs a number of frames"},
        {"--bench-frames 10 --frames 100", "--bench-frames sets the run's length"},
        {"--port-flyover " + dir.str() + " --port Nope", "--port Nope is not one of the ports"},
        {"--port Athens", "--port only limits --port-flyover"},
        {"--port-flyover /no/such/folder", "is not an existing folder"},
        {"--click Button@500 --frames 100", "beyond --frames 100"},
        {"--type Pytheas", "--type needs TEXT@FRAME"},
        {"--window-size 100000x100000", "--window-size needs"},
        {"--script " + dir.str() + "/empty.txt", "the script has no steps"}, // checked before a window opens
        {"--headless --script " + dir.str(), "is not a readable file"},
        {"--headless --script " + dir.str() + "/empty.txt", "the script has no steps"},
        {"--headless --script " + dir.str() + "/comments.txt", "the script has no steps"},
        {"--headless --script " + dir.str() + "/forever.txt", "lies beyond a day"},
        {"--headless --frames 5 --start Nope", "names no scene, interface or popup"},
        {"--headless --frames 5 --start Popup:Nope", "names no scene, interface or popup"},
        {"--headless --frames 5 --start Interface:Nope", "names no scene, interface or popup"},
        {"--cloud-url cloud.example.org", "must start with http:// or https://"},
        {"--cloud-url https://", "names no host"},
        {"--quality Ultra", "--quality needs Low, Medium or High"},
        {"--resolution 4k", "--resolution needs Low, Medium or High"},
        {"--rain Drizzle", "--rain needs Light, Medium or Heavy"},
    };
    for (const Case& c : cases) {
        // The checks below sit on the same lines for every case, so the trace tells which
        // arguments failed. They are EXPECTs, so one bad case does not hide the rest.
        SCOPED_TRACE(c.arguments);
        const RunResult run = RunGame(data + c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(CommandLineTest, TheHelpExamplesWork) {
    testing::TempDir dir;
    const RunResult help = RunGame("--help");
    ASSERT_EQ(help.status, 0);
    // Makes sure the popup started below is one the help text really names.
    ASSERT_NE(help.output.find("Popup:CalibrateTiltPopup"), std::string::npos);
    const RunResult popup =
        RunGame("--data-dir " + dir.str() + " --headless --frames 400 --start Popup:CalibrateTiltPopup");
    EXPECT_EQ(popup.status, 0) << popup.output;
    // Status 0 alone would also come from a run that never opened the popup, so the printed screen
    // state is checked too.
    EXPECT_NE(popup.output.find("popup=CalibrateTiltPopup"), std::string::npos) << popup.output;
    const RunResult scene = RunGame("--data-dir " + dir.str() + " --headless --frames 400 --start Scene:Game");
    EXPECT_EQ(scene.status, 0) << scene.output;
    EXPECT_NE(scene.output.find("scene=Game"), std::string::npos) << scene.output;
}

// The profiling set-up: the levels are applied as the player's own, the ship lies in open water
// in rain, and no lesson stops the voyage.
TEST(CommandLineTest, TheRunsQualityWeatherAndPlaceAreApplied) {
    testing::TempDir dir;
    // The levels are written once as `low` and once as `Low`: capitals must not matter.
    const RunResult run = RunGame("--data-dir " + dir.str() +
                                  " --headless --frames 400 --start Scene:Game --quality low --resolution Low"
                                  " --open-sea --no-tutorial --rain Heavy");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"Low resolution renders the scene at 1024 x 576", "Start: in open water", "Start: Heavy rain", "popup=none"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

// 40 is a well-formed number, unlike the --camera values in the table above, so the run is given a
// scene with a ship and the expected message is about its rigs.
TEST(CommandLineTest, ACameraRigTheShipDoesNotHaveStopsTheRun) {
    testing::TempDir dir;
    const RunResult run =
        RunGame("--data-dir " + dir.str() + " --headless --frames 240 --start Scene:Game --camera 40");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("camera rigs"), std::string::npos) << run.output;
}

// The first game runs in the background with far more frames than it can finish, so it still holds
// the folder when the second starts. It is then killed to show that the lock does not depend on an
// orderly exit.
TEST(CommandLineTest, ASecondInstanceOnTheSameDataFolderIsRefused) {
    testing::TempDir dir;
    const std::string exe = PORTOLAN_EXE;
    const std::string folder = dir.str();
    // The array only points into `exe` and `folder`, so both must live until the spawn. The null
    // marks its end.
    const char* argv[] = {exe.c_str(), "--headless", "--frames", "100000000", "--data-dir", folder.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = 0;
    // posix_spawn returns the error number itself, with 0 for success, and does not return -1 as
    // fork does.
    ASSERT_EQ(posix_spawn(&first, exe.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The first holds the lock once its log file appears.
    for (int i = 0; i < 200 && !std::filesystem::exists(folder + "/portolan.log"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The wait above lasts at most 200 x 25 ms = 5 s and then goes on even without the log file.
    const RunResult second = RunGame("--headless --frames 10 --data-dir " + folder);
    ::kill(first, SIGKILL);
    // Waiting for the killed child makes sure it is gone, and its lock with it, before the third
    // run starts.
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("already running with this data folder"), std::string::npos) << second.output;

    // Once the first is gone, even killed, the folder is free again.
    const RunResult third = RunGame("--headless --frames 10 --data-dir " + folder);
    EXPECT_EQ(third.status, 0) << third.output;
}

TEST(CommandLineTest, WithoutAHomeTheDataFolderIsNamedAndMadeBesideTheRun) {
    testing::TempDir dir;
    // The `cd` and `env -u` act only in the child shell, so the test's own folder and environment
    // stay as they are. RunGame cannot be used because it puts the executable first in the
    // command.
    const std::string command =
        "cd " + dir.str() + " && env -u HOME -u XDG_DATA_HOME " + PORTOLAN_EXE + " --headless --frames 5 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ::pclose(pipe);
    EXPECT_NE(output.find("Neither HOME nor XDG_DATA_HOME is set"), std::string::npos) << output;
    EXPECT_NE(output.find(dir.str() + "/portolan-data"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::is_directory(dir.str() + "/portolan-data"));
}

} // namespace
} // namespace portolan
