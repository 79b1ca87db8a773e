#include "drivers/manoeuvre_trials.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "common/units.h"
#include "input/input_properties.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/host/host.h"
#include "platform/math/mathf.h"
#include "ship/boat_engine.h"
#include "ship/ship_engine_templates.h"
#include "state/boat_characteristic.h"

namespace portolan {

namespace {

/// Holds the helm and throttle of the trial and moves the ship once per physics step, as the
/// sailing scene does.
class TrialHelm : public Component {
public:
    Ref<BoatEngine> engine;
    InputProperties input;
    void FixedUpdate() override {
        if (engine) engine->Move(input, 1);
    }
};

struct Trial {
    BoatEngine* engine = nullptr;
    TrialHelm* helm = nullptr;
    float length = 0;

    // One physics step per frame.
    void Step() { Engine::RunFrame(Time::FixedDeltaTime()); }
    Vector3 Position() const { return engine->transform().position(); }
    float Heading() const { return engine->transform().eulerAngles().y; }
    float Speed() const { return engine->Velocity().Magnitude(); }
};

std::optional<Trial> Launch(BoatName boat) {
    Engine::Reset();
    RegisterShipEngineTemplates();
    GameObject* ship = Resources::Instantiate("Boats/Engines/" + std::string(ToString(boat)));
    if (!ship) return std::nullopt;
    Trial trial;
    trial.engine = ship->GetComponent<BoatEngine>();
    if (!trial.engine) return std::nullopt;
    trial.engine->InitalizeBoat(0, 0, 0, Vector3::Zero(), -1, -1, 300);
    trial.helm = GameObject::Create("TrialHelm")->AddComponent<TrialHelm>();
    trial.helm->engine = trial.engine;
    trial.length = trial.engine->GetBoatDimmensionMare();
    return trial;
}

/// Full ahead until the speed changes by less than 0.05 % over 20 s (at most 15 minutes).
void SettleFullAhead(Trial& t) {
    t.helm->input.accelerationEngineMainPercent = 1;
    int window = int(20.0f / Time::FixedDeltaTime());
    float last = -1;
    for (int block = 0; block < 45; ++block) {
        for (int i = 0; i < window; ++i)
            t.Step();
        float v = t.Speed();
        if (last > 0 && std::fabs(v - last) < 0.0005f * v) break;
        last = v;
    }
}

} // namespace

ManoeuvreResult RunManoeuvres(BoatName boat) {
    ManoeuvreResult r;
    r.boat = boat;
    if (const BoatCharacteristic* row = BoatCharacteristicList::GetCharacteristic(boat))
        r.topSpeedKmh = float(row->topSpeed);
    // The trials rebuild the engine many times; their own output is the table.
    Log::SetConsoleEnabled(false);

    // Full ahead and the turning circle, starboard rudder.
    if (auto t = Launch(boat)) {
        r.length = t->length;
        SettleFullAhead(*t);
        r.topShownKmh = t->Speed() * units::kShownSpeedFactor;
        Vector3 start = t->Position();
        Vector3 ahead = t->engine->transform().forward();
        Vector3 starboard = t->engine->transform().right();
        float startHeading = t->Heading();
        t->helm->input.turn = 1;
        float turned = 0;
        float lastHeading = startHeading;
        float elapsed = 0;
        bool advanceDone = false;
        int limit = int(1800.0f / Time::FixedDeltaTime());
        for (int i = 0; i < limit; ++i) {
            t->Step();
            elapsed += Time::FixedDeltaTime();
            float h = t->Heading();
            turned += Mathf::DeltaAngle(lastHeading, h);
            lastHeading = h;
            Vector3 d = t->Position() - start;
            if (r.helmSeconds == 0 && turned >= 10) r.helmSeconds = elapsed;
            if (!advanceDone && turned >= 90) {
                r.advanceL = Vector3::Dot(d, ahead) / r.length;
                advanceDone = true;
            }
            if (turned >= 180) {
                r.tacticalL = Vector3::Dot(d, starboard) / r.length;
                break;
            }
        }
        if (turned < 180) r.tacticalL = r.advanceL = 99; // never came round
    }

    // Crash stop: full astern from full ahead, track length until dead in the water.
    if (auto t = Launch(boat)) {
        SettleFullAhead(*t);
        t->helm->input.accelerationEngineMainPercent = -1;
        Vector3 last = t->Position();
        float track = 0;
        float elapsed = 0;
        int limit = int(1800.0f / Time::FixedDeltaTime());
        for (int i = 0; i < limit; ++i) {
            t->Step();
            elapsed += Time::FixedDeltaTime();
            Vector3 p = t->Position();
            track += (p - last).Magnitude();
            last = p;
            if (Vector3::Dot(t->engine->Velocity(), t->engine->transform().forward()) <= 0) break;
        }
        r.stopL = track / r.length;
        r.stopSeconds = elapsed;
    }
    Engine::Reset();
    Log::SetConsoleEnabled(true);
    return r;
}

std::string FormatManoeuvreLine(const ManoeuvreResult& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%s length_m=%.0f top_kmh_shown=%.1f tactical_L=%.2f advance_L=%.2f stop_L=%.2f",
                  std::string(ToString(r.boat)).c_str(), r.length, r.topShownKmh, r.tacticalL, r.advanceL, r.stopL);
    return line;
}

int RunManoeuvreTrials() {
    // Only the simulation: no picture, no sound.
    HostOptions options;
    options.ui = false;
    options.audio = false;
    options.renderer = false;
    auto host = Host::CreateHeadless(options);
    std::vector<ManoeuvreResult> results;
    for (int i = 0; i < kShipCount; ++i)
        results.push_back(RunManoeuvres(BoatName(i)));
    bool allPass = true;
    for (const ManoeuvreResult& r : results)
        std::printf("%s\n", FormatManoeuvreLine(r).c_str());
    std::printf("\n%-17s %8s %8s %8s %10s %10s %8s %8s %8s  %s\n", "ship", "length", "top km/h", "shown", "tactical L",
                "advance L", "stop L", "stop s", "helm s", "bounds");
    for (const ManoeuvreResult& r : results) {
        bool speedOk = std::fabs(r.topShownKmh - r.topSpeedKmh) <= 0.1f * r.topSpeedKmh;
        bool pass = speedOk && r.tacticalL <= 5.0f && r.advanceL <= 4.5f && r.stopL <= 15.0f;
        allPass = allPass && pass;
        std::printf("%-17s %8.0f %8.0f %8.1f %10.2f %10.2f %8.2f %8.0f %8.1f  %s\n",
                    std::string(ToString(r.boat)).c_str(), r.length, r.topSpeedKmh, r.topShownKmh, r.tacticalL,
                    r.advanceL, r.stopL, r.stopSeconds, r.helmSeconds, pass ? "ok" : "FAIL");
    }
    std::fflush(stdout);
    return allPass ? 0 : 1;
}

} // namespace portolan
