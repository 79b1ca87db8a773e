// Frame rate of the demo scene at 1280 × 720 and the cost of one frame's render submission.
// Run under Xvfb: xvfb-run -a -s "-screen 0 1920x1080x24" portolan_bench_render
#include <benchmark/benchmark.h>

#include <memory>

#include "demo/demo_scene.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace portolan {
namespace {

// The demo in a window without vsync, warmed up so every buffer has reached its size.
struct DemoWindow {
    std::unique_ptr<Host> host;
    Renderer* renderer = nullptr;
    bool Open(benchmark::State& state) {
        Log::SetConsoleEnabled(false);
        HostOptions options;
        options.vsync = false;
        options.audio = false;
        std::string error;
        host = Host::CreateDesktop(options, &error);
        if (!host) {
            state.SkipWithError(("no display or no OpenGL 3.3 (run under xvfb-run): " + error).c_str());
            return false;
        }
        renderer = host->renderer();
        host->ui()->SetReadInput(false);
        BuildDemoScene();
        for (int i = 0; i < 120; ++i)
            Step();
        return true;
    }
    void Step() { host->RunFrame(1.0f / 60.0f); }
};

// Whole frames: game update, render, present. A read-back each frame waits for the GPU, so the
// rate is what the screen gets, not how fast commands queue up.
void BM_DemoSceneFrame(benchmark::State& state) {
    DemoWindow demo;
    if (!demo.Open(state)) return;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    const bool readBack = state.range(0) != 0;
    for (auto _ : state) {
        demo.Step();
        if (readBack) demo.renderer->ReadPixels(pixels, w, h);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = demo.renderer->stats().drawCalls;
}
BENCHMARK(BM_DemoSceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The renderer's own CPU work for one frame with OpenGL: scene walk, culling, sorting, streamed
// meshes and the GL calls (CPU time of this thread; the GPU works elsewhere).
void BM_RenderSubmission(benchmark::State& state) {
    DemoWindow demo;
    if (!demo.Open(state)) return;
    for (auto _ : state)
        demo.renderer->Render();
}
BENCHMARK(BM_RenderSubmission)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same walk over the null backend: what a headless run pays for the renderer.
void BM_HeadlessSceneWalk(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    HostOptions options;
    options.audio = false;
    auto host = Host::CreateHeadless(options);
    host->ui()->SetReadInput(false);
    BuildDemoScene();
    for (int i = 0; i < 120; ++i)
        host->RunFrame(1.0f / 60.0f);
    Renderer* renderer = host->renderer();
    for (auto _ : state)
        renderer->Render();
    state.counters["draws"] = renderer->stats().drawCalls;
}
BENCHMARK(BM_HeadlessSceneWalk)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace portolan
