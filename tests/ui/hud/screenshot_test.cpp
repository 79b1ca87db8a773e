#include <fstream>

#include "hud_fixture.h"
#include "platform/core/files.h"
#include "platform/services/share_sheet.h"

namespace portolan::hud_testing {
namespace {

void Touch(const std::string& path) {
    std::ofstream(path) << "png";
}

/// Takes a picture as a windowed run would: headless nothing is captured, so the test puts the
/// file in place before the console looks for it.
void TakePicture(InGameInterface& hud) {
    HudTest::Click("TakeScreenshot");
    Touch(hud.ScreenshotPath());
    HudTest::Frames(int(60 * (InGameInterface::kScreenshotLoadDelay + 0.5f)));
}

class ScreenshotTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ShareSheet::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        ShareSheet::SetLauncher(nullptr);
        HudTest::TearDown();
    }
    std::vector<std::vector<std::string>> launched;
};

TEST_F(ScreenshotTest, FilesAreNumberedInTheDataFolderAndKeptOnesAreNeverOverwritten) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    LogCapture log;
    Click("TakeScreenshot");
    EXPECT_TRUE(log.Contains("TAKE"));
    EXPECT_EQ(hud->filename, "Screenshot-0.png");
    EXPECT_EQ(hud->path, dir.str());
    // Headless there is no picture: the console says so and gives up without showing the share screen.
    Frames(int(60 * (InGameInterface::kScreenshotLoadDelay + 0.5f)));
    EXPECT_TRUE(log.Contains("no picture was written"));
    EXPECT_FALSE(hud->ShareScreenVisible());

    // Pictures kept in an earlier session are skipped.
    Touch(dir.str() + "/Screenshot-0.png");
    Touch(dir.str() + "/Screenshot-1.png");
    TakePicture(*hud);
    EXPECT_EQ(hud->filename, "Screenshot-2.png");
    EXPECT_EQ(hud->screenshotIndex, 2);
    EXPECT_TRUE(hud->ShareScreenVisible());

    // Saving keeps the file and moves on to the next number.
    Click("SaveButton");
    EXPECT_FALSE(hud->ShareScreenVisible());
    EXPECT_EQ(hud->screenshotIndex, 3);
    EXPECT_TRUE(Files::Exists(dir.str() + "/Screenshot-2.png"));
}

TEST_F(ScreenshotTest, DiscardDeletesThePictureAndReusesItsNumber) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    TakePicture(*hud);
    Click("DiscardButton");
    EXPECT_FALSE(hud->ShareScreenVisible());
    EXPECT_FALSE(Files::Exists(dir.str() + "/Screenshot-0.png"));
    EXPECT_EQ(hud->screenshotIndex, 0);
    // The same number is used again; discarding it twice, once it is gone, does nothing.
    TakePicture(*hud);
    EXPECT_EQ(hud->filename, "Screenshot-0.png");
    std::remove(hud->ScreenshotPath().c_str());
    Click("DiscardButton");
    EXPECT_FALSE(Files::Exists(hud->ScreenshotPath()));
}

TEST_F(ScreenshotTest, ShareOpensThePicturesFolderWithoutAShell) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    TakePicture(*hud);
    Click("ShareButton");
    EXPECT_FALSE(hud->ShareScreenVisible());
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", dir.str()}));
    // Nothing to share: nothing is started.
    EXPECT_FALSE(ShareSheet::Share(dir.str() + "/missing.png"));
    EXPECT_EQ(launched.size(), 1u);
    // A folder that looks like an option is passed as a path.
    EXPECT_EQ(ShareSheet::CommandFor("-x/Screenshot-0.png")[1], "./-x");
    EXPECT_EQ(ShareSheet::CommandFor("Screenshot-0.png")[1], ".");
    EXPECT_EQ(ShareSheet::CommandFor("/Screenshot-0.png")[1], "/");
}

} // namespace
} // namespace portolan::hud_testing
