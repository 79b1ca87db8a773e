/*
 * Tests a host from creation to teardown and the frame loop it runs. A test creates a host, often
 * adds components that count or record their updates, and runs frames; hooks before and after a
 * frame observe or change the situation. Loops with a frame count run on a virtual clock, while
 * the pacing tests hand in a fake waiter, so sleeping, waiting for input and hiding are played out
 * without real time passing. When a host is destroyed, the services it registered must be gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui_system.h"

namespace portolan {
namespace {

// Counts its updates and asks the engine to quit after a given number.
class QuitAfter final : public Component {
public:
    int updates = 0;
    // The count is at least 1 when compared, so -1 means no quit is asked for.
    int quitAt = -1;
    bool sawSpace = false;
    void Update() override {
        ++updates;
        // The key is down in a single frame, so the sighting is kept for a check made later.
        if (Input::GetKeyDown(KeyCode::Space)) sawSpace = true;
        if (updates == quitAt) Engine::RequestQuit();
    }
};

// Records each update's real frame time.
class FrameTimes final : public Component {
public:
    std::vector<float> seconds;
    void Update() override { seconds.push_back(Time::UnscaledDeltaTime()); }
};

// A clock that moves only when the loop sleeps or a frame works; the window hides for a number of waits.
class FakeWaiter final : public FrameWaiter {
public:
    double now = 100.0;
    int hiddenWaits = 0;
    // Lengths of the waits asked for, in seconds from the clock's value at the call, not the
    // deadlines passed in.
    std::vector<double> sleeps, inputWaits;
    double Now() override { return now; }
    void SleepUntil(double seconds) override {
        sleeps.push_back(seconds - now);
        // A deadline already past leaves the clock where it is, since time can't run backwards.
        now = std::max(now, seconds);
    }
    void WaitForInputUntil(double seconds) override {
        inputWaits.push_back(seconds - now);
        now = std::max(now, seconds);
    }
    std::vector<float> volumesWhileHidden;
    bool Hidden() override { return hiddenWaits > 0; }
    void WaitWhileHidden() override {
        // A wait is a quarter second and uses up one count, so 8 of them make two hidden seconds
        // and then the window shows again.
        now += 0.25;
        --hiddenWaits;
        // Read during the wait itself, so the mute has to be in place before the loop starts
        // waiting.
        volumesWhileHidden.push_back(AudioDevice::MasterVolume());
    }
};

// There is no engine fixture here: the tests create their own host, and its lifetime sets up and
// clears the engine.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }
};

TEST_F(HostTest, HeadlessHostRegistersItsServicesAndTakesThemDownInOrder) {
    {
        HostOptions options;
        options.width = 800;
        options.height = 600;
        auto host = Host::CreateHeadless(options);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->window(), nullptr);
        ASSERT_NE(host->renderer(), nullptr);
        EXPECT_EQ(Renderer::Instance(), host->renderer());
        ASSERT_NE(host->ui(), nullptr);
        ASSERT_NE(host->scriptedInput(), nullptr);
        EXPECT_EQ(Input::backend(), host->scriptedInput());
        EXPECT_EQ(host->width(), 800);
        EXPECT_EQ(host->height(), 600);
        EXPECT_TRUE(AudioDevice::IsInitialized());
        EXPECT_EQ(AudioDevice::ActiveKind(), AudioBackendKind::Loopback);
        // Both the fog setting and the object would outlive this block if the host's destructor
        // didn't clear them, which is checked below.
        RenderSettings::fog = true;
        GameObject::Create("Left over");
    }
    EXPECT_EQ(Renderer::Instance(), nullptr);
    EXPECT_EQ(Input::backend(), nullptr);
    EXPECT_FALSE(AudioDevice::IsInitialized());
    EXPECT_FALSE(RenderSettings::fog) << "the scene-wide look goes with the host";
    EXPECT_EQ(GameObject::Find("Left over"), nullptr) << "the engine is reset";
}

TEST_F(HostTest, SimulationOnlyHostHasNeitherPictureNorSound) {
    auto host = Host::CreateHeadless(HostOptions::SimulationOnly());
    EXPECT_EQ(host->renderer(), nullptr);
    EXPECT_EQ(host->ui(), nullptr);
    EXPECT_FALSE(AudioDevice::IsInitialized());
    EXPECT_NE(host->scriptedInput(), nullptr);
}

TEST_F(HostTest, RunFramesCountsFramesCallsHooksInOrderAndStopsOnQuit) {
    auto host = Host::CreateHeadless({});
    auto* counter = GameObject::Create("Counter")->AddComponent<QuitAfter>();
    std::vector<int> calls;
    FrameLoop loop;
    loop.frames = 3;
    loop.frameSeconds = 0.25f;
    // Packs frame and update count into one number, and the hook after a frame negates it: frame 1
    // gives 10 + 1 = 11 before and -(10 + 2) = -12 after. One list thus shows the order of the
    // hooks as well as the counts.
    loop.beforeFrame = [&](int frame) { calls.push_back(frame * 10 + counter->updates); };
    loop.afterFrame = [&](int frame) { calls.push_back(-(frame * 10 + counter->updates)); };
    EXPECT_EQ(host->RunFrames(loop), 3);
    // Before frame n the component has run n updates, after it n + 1.
    EXPECT_EQ(calls, (std::vector<int>{0, -1, 11, -12, 22, -23}));
    EXPECT_NEAR(Time::TimeSinceStart(), 0.75, 1e-6) << "counted frames run on the virtual clock";

    // Without a count the loop runs until the game asks to quit, also headless.
    counter->quitAt = counter->updates + 5;
    // Three updates are done, so quitAt is 8 and this loop, with no count set, ends after five
    // more frames.
    FrameLoop open;
    EXPECT_EQ(host->RunFrames(open), 5);
}

TEST_F(HostTest, PlayedRunSleepsToTheCapStandsStillAndSilentWhileHiddenAndResumesWithOneSlot) {
    auto host = Host::CreateHeadless({});
    GameObject* object = GameObject::Create("Played");
    auto* counter = object->AddComponent<QuitAfter>();
    auto* times = object->AddComponent<FrameTimes>();
    counter->quitAt = 6;
    AudioDevice::SetMasterVolume(0.8f);
    FakeWaiter waiter;
    FrameLoop loop;
    loop.waiter = &waiter;
    std::vector<int> updatesWhileHidden;
    loop.beforeFrame = [&](int) {
        if (waiter.Hidden()) updatesWhileHidden.push_back(counter->updates);
    };
    loop.afterFrame = [&](int frame) {
        waiter.now += 0.004;                    // each frame works 4 ms
        if (frame == 2) waiter.hiddenWaits = 8; // minimised for two seconds
    };
    EXPECT_EQ(host->RunFrames(loop), 6);
    EXPECT_TRUE(updatesWhileHidden.empty()) << "no frame runs while the window is hidden";
    EXPECT_EQ(waiter.hiddenWaits, 0);
    EXPECT_EQ(waiter.volumesWhileHidden, std::vector<float>(8, 0.0f)) << "nor is it heard";
    EXPECT_FLOAT_EQ(AudioDevice::MasterVolume(), 0.8f) << "and it is heard again as loud as before";
    ASSERT_EQ(times->seconds.size(), 6u);
    // The first frame starts the clock; then every frame is one slot of 60 fps, also the one after
    // the two hidden seconds.
    for (size_t i = 1; i < times->seconds.size(); ++i)
        EXPECT_NEAR(times->seconds[i], 1.0 / 60.0, 1e-4) << "frame " << i;
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(waiter.sleeps.empty());
    // The sleep is 16.67 - 4 = 12.67 ms, the part of the slot the work left over.
    for (double sleep : waiter.sleeps)
        EXPECT_NEAR(sleep, 1.0 / 60.0 - 0.004, 1e-4) << "each frame sleeps out the rest of its slot";
    EXPECT_TRUE(waiter.inputWaits.empty()) << "the headless renderer had something new every frame";
}

TEST_F(HostTest, PlayedRunWaitsForInputAtTheStillRateWhileNothingNewIsShown) {
    auto host = Host::CreateHeadless({});
    auto* counter = GameObject::Create("Played")->AddComponent<QuitAfter>();
    counter->quitAt = 8;
    FakeWaiter waiter;
    FrameLoop loop;
    loop.waiter = &waiter;
    loop.afterFrame = [&](int frame) {
        waiter.now += 0.002;
        if (frame == 3) Renderer::SetSceneHeld(true); // the game paused behind a popup that stands still
    };
    EXPECT_EQ(host->RunFrames(loop), 8);
    // Frame 4 draws the scene it keeps; frames 5 to 7 show nothing new and wait for input.
    ASSERT_EQ(waiter.inputWaits.size(), 3u);
    // The wait begins one normal 60 fps slot in, so that slot is taken off the longer slot of the
    // still rate; the 2 ms of work fall within it.
    for (double wait : waiter.inputWaits)
        EXPECT_NEAR(wait, 1.0 / FramePacer::kStillFrameRate - 1.0 / 60.0, 1e-4);
}

TEST_F(HostTest, HeadlessInputIsPlayedFrameByFrame) {
    auto host = Host::CreateHeadless({});
    auto* counter = GameObject::Create("Counter")->AddComponent<QuitAfter>();
    host->RunFrame(1.0f / 60.0f);
    // Next() queues the key for the coming frame; nothing is seen until RunFrame plays it.
    host->scriptedInput()->Next().PressKey(KeyCode::Space);
    EXPECT_FALSE(counter->sawSpace);
    EXPECT_TRUE(host->RunFrame(1.0f / 60.0f));
    EXPECT_TRUE(counter->sawSpace);
}

// Needs a display (xvfb-run); without one the host is not opened and the reason is given.
TEST_F(HostTest, DesktopHostOwnsWindowRendererAndSdlInput) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    HostOptions options;
    options.width = 320;
    options.height = 200;
    options.vsync = false;
    options.audio = false;
    std::string error;
    {
        auto host = Host::CreateDesktop(options, &error);
        ASSERT_NE(host, nullptr) << error;
        ASSERT_NE(host->window(), nullptr);
        EXPECT_EQ(host->scriptedInput(), nullptr);
        EXPECT_NE(Input::backend(), nullptr);
        EXPECT_EQ(Renderer::Instance(), host->renderer());
        EXPECT_EQ(host->width(), 320);
        EXPECT_EQ(Input::ScreenWidth(), 320);
        FrameLoop loop;
        loop.frames = 2;
        EXPECT_EQ(host->RunFrames(loop), 2);
    }
    EXPECT_EQ(Renderer::Instance(), nullptr);
    EXPECT_EQ(Input::backend(), nullptr);
}

TEST_F(HostTest, DesktopHostWithoutADisplaySaysWhy) {
    const char* display = std::getenv("DISPLAY");
    // A copy is needed, as the pointer from getenv may no longer be valid once the variable is
    // removed.
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    // Names the X11 driver outright, so SDL can't fall back to one that works without DISPLAY.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    auto host = Host::CreateDesktop({}, &error);
    unsetenv("SDL_VIDEODRIVER");
    // The environment is shared with the other tests in the process, so DISPLAY is restored as
    // soon as the attempt is over, and only if it was set before.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(host, nullptr);
    EXPECT_NE(error.find("cannot open the window"), std::string::npos) << error;
    EXPECT_EQ(Input::backend(), nullptr) << "a failed host leaves nothing registered";
}

} // namespace
} // namespace portolan
