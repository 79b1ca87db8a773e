// The berth judge runs once a second and the job list is built when the ship reaches a job board;
// both must stay far below a frame: one berth check under 0.05 ms, a job list under 2 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "world/collider_hit.h"
#include "world/job_list.h"
#include "world/parking_script.h"

namespace portolan {
namespace {

void BM_BerthCheck(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    GameObject* marker = GameObject::Create("Berth");
    GameObject* holder = GameObject::Create("CollidersHolder", &marker->transform());
    for (const char* name : {"Floor", "WallLeft", "WallRight", "WallFront", "WallBack"})
        GameObject::Create(name, &holder->transform());
    // The holder and its five named children are made first, because floor is used straight after
    // AddComponent with no frame run in between.
    auto* berth = marker->AddComponent<ParkingScript>();
    GameObject* ship = GameObject::Create("Ship");
    ship->transform().SetEulerAngles({0, 17, 0});
    // The contact is reported by hand, as no physics step runs here to raise it.
    berth->floor->OnTriggerEnter(*ship->AddComponent<BoxCollider>());
    int correct = 0;
    for (auto _ : state) {
        const ParkingScript::Verdict v = berth->CheckParking();
        correct += v.result == ParkingResult::Correct;
        benchmark::DoNotOptimize(v);
    }
    // Compares the count of Correct verdicts with the number of passes, so a single other verdict
    // marks the result as an error.
    if (correct != int(state.iterations())) state.SkipWithError("the ship should lie correctly");
    Engine::Reset();
}
BENCHMARK(BM_BerthCheck);

void BM_BuildJobList(benchmark::State& state) {
    JobListRequest request;
    // Positions come from arithmetic, not chance, so each run sees the same map: port 1 lands at x
    // = 7919 - 20000 = -12081 and z = 4729 - 10000 = -5271. Ports 4, 9, 14, 19 and 24 get the
    // flag.
    for (int i = 0; i < 27; ++i)
        request.destinations.push_back(
            {AllPorts(i), Vector3{float((i * 7919) % 40000) - 20000, 0, float((i * 104729) % 20000) - 10000},
             i % 5 == 4});
    request.currentPort = AllPorts::Athens;
    request.shipCategory = BoatCategory::Container;
    request.maxNumberOfMission = int(state.range(0));
    // Integer division cuts the price down to a whole hundred: a distance of 2.7 gives 2160 and so
    // 2100, or 3240 and so 3200 when fake.
    request.price = [](float d, bool fake) { return int(d * (fake ? 1200 : 800)) / 100 * 100; };
    // The fixed seed starts each run from the same random sequence.
    std::mt19937 rng(1);
    for (auto _ : state) {
        std::vector<MissionInfo> list = JobList::Build(request, rng);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_BuildJobList)->Arg(5)->Arg(12);

} // namespace
} // namespace portolan
