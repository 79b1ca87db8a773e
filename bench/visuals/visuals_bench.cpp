// Frame rate of the largest ship under the exterior camera at 1280 x 720, with draw calls.
// Under Xvfb: xvfb-run -a -s "-screen 0 1920x1080x24" portolan_bench_visuals
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "drivers/ship_viewer.h"
#include "drivers/weather_shots.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/render/renderer.h"

namespace portolan {
namespace {

struct ShipWindow {
    std::unique_ptr<Host> host;
    Renderer* renderer = nullptr;
    bool Open(benchmark::State& state, const ShipViewerOptions& options) {
        Log::SetConsoleEnabled(false);
        HostOptions ho;
        ho.vsync = false;
        ho.ui = false;
        ho.audio = false;
        std::string error;
        host = Host::CreateDesktop(ho, &error);
        if (!host) {
            state.SkipWithError(("no display or no OpenGL 3.3 (run under xvfb-run): " + error).c_str());
            return false;
        }
        renderer = host->renderer();
        if (!BuildShipViewerScene(options).ok) {
            state.SkipWithError("the ship could not be built");
            return false;
        }
        // Warm up until the smoke and wakes have filled to their running counts.
        for (int i = 0; i < 360; ++i)
            Step();
        return true;
    }
    void Step() { host->RunFrame(1.0f / 60.0f); }
};

// Whole frames (update, physics steps, render, present) read back each frame so the rate is what
// the screen gets. Args: game hour (11 by day, 22 at night with every light on) and the engines'
// RPM in percent (0: no smoke and no wakes, to see what the particles cost).
void BM_LargestShipExteriorFrame(benchmark::State& state) {
    ShipViewerOptions options;
    options.boatName = "Container_Ship_5";
    options.cameraIndex = 0;
    options.hour = float(state.range(0));
    options.rpmFraction = float(state.range(1)) / 100.0f;
    ShipWindow w;
    if (!w.Open(state, options)) return;
    std::vector<uint8_t> pixels;
    int pw = 0, ph = 0;
    for (auto _ : state) {
        w.Step();
        w.renderer->ReadPixels(pixels, pw, ph);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = w.renderer->stats().drawCalls;
}
BENCHMARK(BM_LargestShipExteriorFrame)
    ->Args({11, 60})
    ->Args({22, 60})
    ->Args({11, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The same ship moored at the default port's berth with its buildings at High quality.
void BM_LargestShipAtPortHigh(benchmark::State& state) {
    ShipViewerOptions options;
    options.boatName = "Container_Ship_5";
    options.cameraIndex = 0;
    options.port = "Athens";
    options.speed = 0;
    options.rpmFraction = 0.2f;
    ShipWindow w;
    if (!w.Open(state, options)) return;
    std::vector<uint8_t> pixels;
    int pw = 0, ph = 0;
    for (auto _ : state) {
        w.Step();
        w.renderer->ReadPixels(pixels, pw, ph);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = w.renderer->stats().drawCalls;
    state.counters["cut_by_distance"] = w.renderer->stats().culledByDistance;
    state.counters["cut_by_view"] = w.renderer->stats().culledByFrustum;
}
BENCHMARK(BM_LargestShipAtPortHigh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The sailing scene in heavy rain at High quality, out at sea with the ship under way, through
// the exterior camera: clouds, dome, drops, ripples, the storm's sky, fog and sea. Args: the hour
// and 1 for heavy rain (0: the same scene clear, to see what the rain costs).
void BM_WeatherAtSeaHigh(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    HostOptions ho;
    ho.vsync = false;
    ho.audio = false;
    std::string error;
    auto host = Host::CreateDesktop(ho, &error);
    if (!host) {
        state.SkipWithError(("no display or no OpenGL 3.3 (run under xvfb-run): " + error).c_str());
        return;
    }
    WeatherShot shot;
    shot.hour = float(state.range(0));
    shot.rain = state.range(1) != 0;
    shot.quality = QualityLevel::High;
    const std::string data = (std::filesystem::temp_directory_path() / "portolan-rain-bench").string();
    if (!StartWeatherScene(*host, shot, data)) {
        state.SkipWithError("the sailing scene did not start");
        return;
    }
    Renderer* renderer = host->renderer();
    std::vector<uint8_t> pixels;
    int pw = 0, ph = 0;
    for (auto _ : state) {
        host->RunFrame(1.0f / 60.0f);
        renderer->ReadPixels(pixels, pw, ph);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer->stats().drawCalls;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_WeatherAtSeaHigh)
    ->Args({12, 1})
    ->Args({23, 1})
    ->Args({12, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

} // namespace
} // namespace portolan
