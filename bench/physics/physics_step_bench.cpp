// Cost of the sailing scene's physics: one fixed step with a 200 m ship on a 2048 x 1024 height
// field, and the land probe's four 300 m rays.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace portolan {
namespace {

constexpr int kWidth = 2048, kLength = 1024;
constexpr float kCell = 40000.0f / kWidth;

struct SeaScene {
    Rigidbody* ship = nullptr;
    GameObject* map = nullptr;
    int mapMask = 0;

    SeaScene() {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
        Physics::SetLayerName(8, "Map");
        mapMask = Physics::GetMask({"Map"});
        // Sea floor at -30 m with islands rising to 60 m, a few hundred metres apart.
        std::vector<float> heights(size_t(kWidth) * kLength);
        for (int z = 0; z < kLength; ++z)
            for (int x = 0; x < kWidth; ++x)
                heights[size_t(z) * kWidth + x] =
                    -30.0f + 90.0f * std::max(0.0f, std::sin(x * 0.31f) * std::sin(z * 0.27f));
        map = GameObject::Create("WorldMap");
        map->SetLayer(8);
        map->transform().SetPosition({-20000, 0, -10000});
        map->AddComponent<HeightFieldCollider>()->SetHeights(kWidth, kLength, std::move(heights), kCell);

        GameObject* boat = GameObject::Create("Ship");
        boat->transform().SetPosition({0, 0, 0});
        boat->AddComponent<BoxCollider>()->SetSize({30, 20, 200});
        ship = boat->AddComponent<Rigidbody>();
        ship->SetMass(50000);
        ship->SetUseGravity(false);
        ship->SetDrag(0.2f);
        ship->SetConstraints(FreezeRotationX | FreezeRotationZ | FreezePositionY);
        Engine::RunFrame(0.02f); // builds the shapes outside the timed loop
    }
    ~SeaScene() {
        Engine::Reset();
        Log::SetConsoleEnabled(true);
    }

    void Push() {
        Transform& t = ship->transform();
        ship->AddForceAtPosition(t.forward() * 4.0e5f, t.TransformPoint({0, 0, -100}));
        ship->AddForceAtPosition(t.right() * 5.0e4f, t.TransformPoint({0, 0, 90}));
        // Stay in the same stretch of sea however long the benchmark runs.
        if (t.position().SqrMagnitude() > 2000.0f * 2000.0f) t.SetPosition({0, 0, 0});
    }
    int Probe() {
        Transform& t = ship->transform();
        int hits = 0;
        for (int i = 0; i < 4; ++i) {
            Vector3 dir = Quaternion::AngleAxis(90.0f * float(i), Vector3::Up()) * t.forward();
            RaycastHit hit;
            hits += Physics::Raycast(t.position(), dir, hit, 300.0f, mapMask);
        }
        return hits;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    SeaScene scene;
    for (auto _ : state) {
        scene.Push();
        Engine::RunFrame(0.02f);
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// During a speed boost the world map is shifted under the ship every frame.
void BM_PhysicsStepSlidingMap(benchmark::State& state) {
    SeaScene scene;
    float shift = 0;
    for (auto _ : state) {
        shift = shift > 500.0f ? 0.0f : shift + 2.0f;
        scene.map->transform().SetPosition({-20000, 0, -10000 - shift});
        scene.Push();
        Engine::RunFrame(0.02f);
    }
}
BENCHMARK(BM_PhysicsStepSlidingMap)->Unit(benchmark::kMicrosecond);

void BM_FourRays300m(benchmark::State& state) {
    SeaScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Probe());
}
BENCHMARK(BM_FourRays300m)->Unit(benchmark::kMicrosecond);

// Each query first checks every collider against its Transform: the cost with a streamed-in port's
// worth of static colliders (two levels deep under the port objects).
void BM_FourRays300mWithPortColliders(benchmark::State& state) {
    SeaScene scene;
    for (int port = 0; port < 10; ++port) {
        GameObject* root = GameObject::Create("Port");
        root->transform().SetPosition({float(port) * 1000.0f - 5000.0f, 0, 3000});
        for (int i = 0; i < int(state.range(0)) / 10; ++i) {
            GameObject* building = GameObject::Create("Building", &root->transform());
            building->transform().SetLocalPosition({float(i % 10) * 30.0f, 0, float(i / 10) * 30.0f});
            building->AddComponent<BoxCollider>()->SetSize({20, 20, 20});
        }
    }
    Engine::RunFrame(0.02f);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Probe());
}
BENCHMARK(BM_FourRays300mWithPortColliders)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StepAndFourRays(benchmark::State& state) {
    SeaScene scene;
    int hits = 0;
    for (auto _ : state) {
        scene.Push();
        Engine::RunFrame(0.02f);
        hits += scene.Probe();
    }
    state.counters["rayHitsPerIteration"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepAndFourRays)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace portolan
