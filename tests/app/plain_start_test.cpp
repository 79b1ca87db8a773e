// A plain start is a whole game: a fresh data folder offers only New game, which goes to sea; the
// voyage is saved on leaving, and the next start's Continue sails the same ship from the same place.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "platform/core/log.h"
#include "state/game_status_tracker.h"
#include "support/temp_dir.h"

namespace portolan {
namespace {

std::string PlayHeadless(const std::string& arguments) {
    const std::string command = std::string(PORTOLAN_EXE) + " --headless --frames 900 " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

struct Saved {
    std::string boat;
    Vector3 position;
};

Saved ReadSave(const std::string& folder) {
    Log::SetConsoleEnabled(false);
    GameStatusTracker status(folder);
    EXPECT_TRUE(status.LoadGameStatus());
    Log::SetConsoleEnabled(true);
    return {status.GetUserSavedProperties().selectedBoat, status.BoatSerializableTransform().position};
}

TEST(PlainStartTest, NewGameGoesToSeaAndContinueComesBackToTheSamePlace) {
    testing::TempDir dir;
    const std::string data = "--data-dir " + dir.str() + " ";

    // New game opens the home-port map; its Play sails from the default port.
    const std::string first =
        PlayHeadless(data + "--click ContinueButton@480 --click NewGameButton@500 --click PlayButton@620");
    EXPECT_NE(first.find("no button \"ContinueButton\""), std::string::npos) << "a fresh start has no Continue";
    EXPECT_NE(first.find("Title: new game"), std::string::npos) << first;
    EXPECT_NE(first.find("screens: scene=Game interface=InGameInterface"), std::string::npos) << first;
    const Saved left = ReadSave(dir.str());
    EXPECT_EQ(left.boat, "Tanker_Ship_0");
    EXPECT_NE(left.position, Vector3::Zero()) << "the voyage was saved on leaving";

    const std::string second = PlayHeadless(data + "--click ContinueButton@500");
    EXPECT_NE(second.find("click ContinueButton"), std::string::npos) << second;
    EXPECT_EQ(second.find("no button"), std::string::npos) << second;
    EXPECT_EQ(second.find("Title: new game"), std::string::npos);
    EXPECT_NE(second.find("screens: scene=Game interface=InGameInterface"), std::string::npos) << second;
    const Saved back = ReadSave(dir.str());
    EXPECT_EQ(back.boat, left.boat);
    // The ship lies idle at anchorage: it starts and stays where it was left.
    EXPECT_NEAR(back.position.x, left.position.x, 1.0f);
    EXPECT_NEAR(back.position.z, left.position.z, 1.0f);
}

} // namespace
} // namespace portolan
