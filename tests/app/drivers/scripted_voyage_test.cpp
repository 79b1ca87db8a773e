/*
 * Checks the scripted voyage in two steps: how script text becomes sorted steps and errors, and
 * what a whole voyage from a file prints, hashes to and saves. The voyage runs inside the test
 * process with the save folder turned to a temporary one, and a new tracker then reads the files
 * back as a later start would.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "drivers/scripted_voyage.h"
#include "platform/core/application.h"
#include "state/game_status_tracker.h"
#include "support/sailing_fixture.h"
#include "support/temp_dir.h"

namespace portolan::testing {
namespace {

using Voyage = SailingTest;

// A bad line makes Parse return false but does not stop it: all four errors are collected and the
// two good steps are kept.
TEST_F(Voyage, ScriptLinesAreCheckedAndSortedByTime) {
    ScriptedVoyage v;
    EXPECT_FALSE(v.Parse("0 key LeftShift down\n"
                         "x key A down\n"          // 2: not a time
                         "1 fly\n"                 // 3: unknown action
                         "2 key Hyperdrive down\n" // 4: unknown key
                         "3 expect miracles\n"     // 5: unknown check
                         "  # only a comment\n"
                         "0.5 key D up # trailing comment\n",
                         "voyage.txt"));
    ASSERT_EQ(v.errors().size(), 4u);
    EXPECT_NE(v.errors()[0].find("voyage.txt:2"), std::string::npos);
    EXPECT_NE(v.errors()[3].find("voyage.txt:5"), std::string::npos);
    ASSERT_EQ(v.steps().size(), 2u);
    EXPECT_EQ(v.steps()[1].args, (std::vector<std::string>{"D", "up"}));
    // A second Parse starts afresh, so the two earlier steps are not among these three.
    EXPECT_TRUE(v.Parse("5 end\n1 stop\n1 save\n", "ok"));
    ASSERT_EQ(v.steps().size(), 3u);
    EXPECT_EQ(v.steps()[0].action, "stop"); // equal times keep their order
    EXPECT_EQ(v.steps()[1].action, "save");
    EXPECT_EQ(v.steps()[2].action, "end");
    EXPECT_FALSE(v.Load("/nonexistent/voyage.txt"));
}

TEST_F(Voyage, AthensVoyageGoesAgroundStopsAndResumesAtTheCheckpoint) {
    TempDir dir;
    // The data path is shared by the whole process, so it is remembered here and put back at the
    // end.
    std::string previous = Application::PersistentDataPath();
    Application::SetPersistentDataPath(dir.str());
    ScriptedVoyage v;
    ASSERT_TRUE(v.Load(std::string(PORTOLAN_TEST_FIXTURES) + "/../app/drivers/athens_voyage.txt"));
    ::testing::internal::CaptureStdout();
    int result = v.Run(30);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0) << out;
    EXPECT_NE(out.find("check land-hit"), std::string::npos);
    EXPECT_NE(out.find("check at-checkpoint (off by 0.000 m"), std::string::npos) << out;
    // The runner in this process gives the hash pinned for a fresh process of the game.
    std::ifstream pinned(std::string(PORTOLAN_TEST_FIXTURES) + "/../app/drivers/athens_voyage.hash");
    std::string line, last;
    while (std::getline(pinned, line))
        if (!line.empty()) last = line;
    // Sixteen hex digits, padded with zeros, and the closing null.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(v.hash()));
    // 29 characters are "voyage hash " (12), the digits (16) and one space. An empty or missing
    // hash file leaves `last` empty, which fails here.
    EXPECT_EQ(last.substr(0, 29), std::string("voyage hash ") + hash + " ") << last;

    // The save files hold the checkpoint: a new tracker reads the stopped ship off Athens.
    GameStatusTracker status(dir.str());
    status.LoadGameStatus();
    EXPECT_NE(status.BoatSerializableTransform().position, Vector3::Zero());
    EXPECT_EQ(status.BoatVelocity(), Vector3::Zero());
    EXPECT_FLOAT_EQ(status.MainAcceleration(), 0.0f);
    EXPECT_LT(status.GetBoatFuel(BoatName::Tanker_Ship_0), 1600.0f);
    Application::SetPersistentDataPath(previous);
}

} // namespace
} // namespace portolan::testing
