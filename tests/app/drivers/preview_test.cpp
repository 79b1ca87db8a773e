#include <cstdlib>
#include <string>

#include "drivers/hud_preview.h"
#include "platform/core/files.h"
#include "ui/hud/hud_fixture.h"
#include "ui/hud/hud_icons.h"

namespace portolan::hud_testing {
namespace {

// Under a display (xvfb-run) the preview writes the console at a desktop and a phone size into
// the build folder, for a person to look at.
TEST(HudPreview, WritesTheConsoleAtDesktopAndPhoneSizes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Log::SetConsoleEnabled(false);
    TempDir data;
    Application::SetPersistentDataPath(data.str());
    struct Case {
        int w, h;
        InputOptions scheme;
        bool help, picture;
        const char* file;
        float life = 76, fuel = 1130;
    } cases[] = {
        {1280, 720, InputOptions::Wheel, false, false, "hud_1280x720_wheel.png"},
        {2400, 1080, InputOptions::Arrows, false, false, "hud_2400x1080_arrows.png"},
        {1280, 720, InputOptions::Keyboard, true, false, "hud_1280x720_help.png"},
        {2400, 1080, InputOptions::Tilt, false, true, "hud_2400x1080_share.png"},
        // The bars by state: a damaged hull, and a nearly wrecked one with the tank nearly dry.
        {1280, 720, InputOptions::Wheel, false, false, "hud_1280x720_damaged.png", 40, 1130},
        {1280, 720, InputOptions::Wheel, false, false, "hud_1280x720_wrecked_low_fuel.png", 8, 150},
    };
    for (const Case& c : cases) {
        std::string path = std::string(PORTOLAN_BINARY_DIR) + "/" + c.file;
        std::remove(path.c_str());
        HudPreviewOptions options;
        options.scheme = c.scheme;
        options.showHelp = c.help;
        options.takePicture = c.picture;
        options.life = c.life;
        options.fuel = c.fuel;
        EXPECT_EQ(RunHudPreview(c.w, c.h, path, c.picture ? 240 : 90, options), 0) << c.file;
        EXPECT_TRUE(Files::Exists(path)) << c.file;
    }
    // The shutter wrote the picture the share screen showed.
    EXPECT_TRUE(Files::Exists(data.str() + "/Screenshot-0.png"));
    EXPECT_TRUE(HudIcons::IconFontAvailable());
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace portolan::hud_testing
