#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "drivers/port_flyover.h"
#include "world/ports_fixture.h"

namespace portolan::testing {
namespace {

// Needs a display (run the suite under xvfb-run); without one there is nothing to draw on.
TEST(PortFlyoverTest, WritesAPicturePerPort) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    TempDir dir;
    ASSERT_EQ(RunPortFlyover(dir.str(), 320, 180, "Venice"), 0);
    const auto path = std::filesystem::path(dir.str()) / "port_Venice.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    // A flat or empty frame packs into a few hundred bytes; land, sea and buildings do not.
    EXPECT_GT(std::filesystem::file_size(path), 20000u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.str()) / "port_Athens.png"));
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace portolan::testing
