/*
 * Checks that achievements and best scores outlive the object that recorded them, and that an
 * unreadable store file counts as empty. Each test points several GameServices objects at one
 * temporary folder, so state passes between them through the file there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/services/game_services.h"
#include "support/temp_folder.h"

namespace portolan {
namespace {

using testing_support::TempFolder;

TEST(GameServices, KeepsAchievementsAndBestScoresAcrossRuns) {
    TempFolder dir;
    {
        GameServices store(dir.Path());
        EXPECT_TRUE(store.UnlockAchievement("Trainee"));
        EXPECT_FALSE(store.UnlockAchievement("Trainee"));
        store.SubmitScore("AllTimeEarnings", 500);
        store.SubmitScore("AllTimeEarnings", 300); // lower: the best stays
        EXPECT_EQ(store.BestScore("AllTimeEarnings"), 500);
        // A score that was not submitted reads as -1.
        EXPECT_EQ(store.BestScore("HoursPlayed"), -1);
    }
    GameServices reread(dir.Path());
    EXPECT_TRUE(reread.IsUnlocked("Trainee"));
    EXPECT_EQ(reread.Achievements().size(), 1u);
    EXPECT_EQ(reread.BestScore("AllTimeEarnings"), 500);
}

TEST(GameServices, ABrokenFileStartsEmptyAndIsReplacedOnTheNextChange) {
    TempFolder dir;
    // Broken JSON, a wrong top-level type, then wrong member types. Opening the stream truncates
    // what the previous round saved.
    for (const char* bytes : {"{not json", "[1,2]", "{\"achievements\": 7, \"scores\": {\"A\": \"x\"}}"}) {
        std::ofstream(dir.Path() + "/" + GameServices::kFileName) << bytes;
        Log::SetConsoleEnabled(false);
        GameServices store(dir.Path());
        Log::SetConsoleEnabled(true);
        EXPECT_TRUE(store.Achievements().empty()) << bytes;
        EXPECT_EQ(store.BestScore("A"), -1) << bytes;
        store.UnlockAchievement("Dedicated");
        // The first store is still alive, so the unlock must be on disk by now and cannot wait for
        // its destructor.
        EXPECT_TRUE(GameServices(dir.Path()).IsUnlocked("Dedicated")) << bytes;
    }
}

} // namespace
} // namespace portolan
