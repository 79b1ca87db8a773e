/*
 * Runs the demo scene for 120 frames with a screenshot path and expects a return value of 0.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "demo_scene.h"

namespace portolan {
namespace {

TEST(DemoScene, WritesScreenshot) {
    std::string path = std::string(PORTOLAN_BINARY_DIR) + "/demo_scene_test.png";
    DemoSceneOptions o;
    o.frames = 120;
    o.screenshotPath = path;
    ASSERT_EQ(RunDemoScene(o), 0);
}

} // namespace
} // namespace portolan
