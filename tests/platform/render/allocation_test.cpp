// Once warmed up, drawing a frame allocates nothing: buffers are reused frame after frame.
#include <gtest/gtest.h>

// GCC pairs the replaced operator new with free() below and warns, wrongly: they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include "demo/demo_scene.h"
#include "platform/render/window.h"
#include "platform/ui/ui_system.h"
#include "render_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
// A place to break in a debugger to see who allocated.
[[gnu::noinline, maybe_unused]] void CountAllocation() {
    ++g_allocations;
}
} // namespace

// AddressSanitizer brings its own operator new; counting is left to the plain builds.
#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t size) {
    if (g_counting) CountAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace portolan {
namespace {

#ifdef __SANITIZE_ADDRESS__
#define SKIP_UNDER_SANITIZER() GTEST_SKIP() << "allocation counting needs the plain operator new"
#else
#define SKIP_UNDER_SANITIZER() (void)0
#endif

long AllocationsDuring(Renderer& renderer, int frames) {
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < frames; ++i)
        renderer.Render();
    g_counting = false;
    return g_allocations;
}

class AllocationTest : public testing::RenderTest {};

TEST_F(AllocationTest, HeadlessFrameOfTheDemoSceneAllocatesNothing) {
    SKIP_UNDER_SANITIZER();
    UiSystem ui;
    ui.SetReadInput(false);
    Engine::AddSystem(&ui);
    Renderer::AddOverlaySource(&ui);
    BuildDemoScene();
    Frames(120);
    EXPECT_EQ(AllocationsDuring(*renderer, 30), 0);
    Renderer::RemoveOverlaySource(&ui);
    Engine::Reset();
    Engine::RemoveSystem(&ui);
}

TEST(AllocationGlTest, OpenGlFrameOfTheDemoSceneAllocatesNothing) {
    SKIP_UNDER_SANITIZER();
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    WindowOptions wo;
    wo.vsync = false;
    auto window = Window::Create(wo);
    if (!window) GTEST_SKIP() << "no display";
    auto renderer = Renderer::CreateForWindow(*window);
    ASSERT_NE(renderer, nullptr);
    UiSystem ui;
    ui.SetReadInput(false);
    Engine::AddSystem(&ui);
    Engine::AddSystem(renderer.get());
    Renderer::AddOverlaySource(&ui);
    BuildDemoScene();
    for (int i = 0; i < 120; ++i)
        Engine::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(AllocationsDuring(*renderer, 30), 0);
    Renderer::RemoveOverlaySource(&ui);
    Engine::Reset();
    Engine::RemoveSystem(renderer.get());
    Engine::RemoveSystem(&ui);
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace portolan
