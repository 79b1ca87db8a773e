/*
 * Measures two engine costs: a whole frame that updates 2000 objects with one component each, and
 * one event raise that reaches 100 subscribers. The engine's state is global, so the frame
 * benchmark resets it before creating its objects and again after the loop.
 */
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

using namespace portolan;

namespace {

class Spinner : public Component {
public:
    void Update() override {
        angle += 0.5f;
        if (angle > 360.0f) angle -= 360.0f;
    }
    float angle = 0;
};

void BM_FrameWith2000UpdatingObjects(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    for (int i = 0; i < 2000; ++i)
        GameObject::Create("obj" + std::to_string(i))->AddComponent<Spinner>();
    // One frame runs untimed, so work the new objects do only once stays out of the result.
    Engine::RunFrame(1.0f / 60.0f);
    for (auto _ : state)
        Engine::RunFrame(1.0f / 60.0f);
    Engine::Reset();
}
BENCHMARK(BM_FrameWith2000UpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_RaiseEventWith100Subscribers(benchmark::State& state) {
    Event<int> e;
    int sum = 0;
    for (int i = 0; i < 100; ++i)
        e.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        e.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RaiseEventWith100Subscribers);

} // namespace
