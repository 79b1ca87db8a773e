#include "drivers/manoeuvre_trials.h"

#include <algorithm>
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

/// The helm command that puts the rudder at `degrees` (the command scales the ship's full rudder angle).
float HelmFor(const Trial& t, float degrees) {
    return degrees / t.engine->boatProperties.maxRudderRotationAngle;
}

struct ZigZag {
    float first = 99, second = 99;
    float firstCheckL = 99; ///< track run, in ship lengths, until the first reversal of the rudder
};

/// The zig-zag manoeuvre from full ahead: rudder `degrees` to starboard; each time the heading has
/// changed by `degrees` from the start, the rudder goes over to the other side. The overshoots are
/// how far the heading swings past the heading at which the rudder was reversed. Its first leg, up to
/// the first reversal, is the initial turning trial when the angle is 10°.
ZigZag RunZigZag(Trial& t, float degrees) {
    ZigZag result;
    float startHeading = t.Heading();
    Vector3 last = t.Position();
    float track = 0;
    float side = 1; // +1 while the rudder is to starboard
    t.helm->input.turn = HelmFor(t, degrees);
    int reversals = 0;
    float extreme = 0;
    int limit = int(1800.0f / Time::FixedDeltaTime());
    for (int i = 0; i < limit; ++i) {
        t.Step();
        if (reversals == 0) {
            Vector3 p = t.Position();
            track += (p - last).Magnitude();
            last = p;
        }
        float change = Mathf::DeltaAngle(startHeading, t.Heading());
        if (reversals > 0) extreme = side < 0 ? std::max(extreme, change) : std::min(extreme, change);
        if (side * change >= degrees) {
            // Record the swing past the previous reversal before reversing again.
            if (reversals == 0) result.firstCheckL = track / t.length;
            if (reversals == 1) result.first = extreme - degrees;
            if (reversals == 2) {
                result.second = -degrees - extreme;
                break;
            }
            side = -side;
            t.helm->input.turn = side * HelmFor(t, degrees);
            extreme = change;
            ++reversals;
        }
    }
    // The last swing ends when the heading comes back past the reversal point; measured above.
    return result;
}

} // namespace

ManoeuvreBounds BoundsFor(float lengthOverSpeedS) {
    ManoeuvreBounds b;
    if (lengthOverSpeedS < 10)
        b.zigzag10First = 10;
    else if (lengthOverSpeedS >= 30)
        b.zigzag10First = 20;
    else
        b.zigzag10First = 5 + 0.5f * lengthOverSpeedS;
    b.zigzag10Second = b.zigzag10First + 15;
    return b;
}

bool MeetsBounds(const ManoeuvreResult& r) {
    ManoeuvreBounds b = BoundsFor(r.lengthOverSpeedS);
    bool speedOk = std::fabs(r.topShownKmh - r.topSpeedKmh) <= 0.1f * r.topSpeedKmh;
    return speedOk && r.tacticalL <= 5.0f && r.advanceL <= 4.5f && r.stopL <= 15.0f &&
           r.initialTurnL <= b.initialTurnL && r.zigzag10First <= b.zigzag10First &&
           r.zigzag10Second <= b.zigzag10Second && r.zigzag20First <= b.zigzag20First;
}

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
        r.lengthOverSpeedS = t->Speed() > 0 ? r.length / t->Speed() : 0;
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
    // Helm answer and the two zig-zags, each from a settled full ahead.
    if (auto t = Launch(boat)) {
        SettleFullAhead(*t);
        ZigZag z = RunZigZag(*t, 10);
        r.initialTurnL = z.firstCheckL;
        r.zigzag10First = z.first;
        r.zigzag10Second = z.second;
    }
    if (auto t = Launch(boat)) {
        SettleFullAhead(*t);
        r.zigzag20First = RunZigZag(*t, 20).first;
    }
    Engine::Reset();
    Log::SetConsoleEnabled(true);
    return r;
}

std::string FormatManoeuvreLine(const ManoeuvreResult& r) {
    char line[384];
    std::snprintf(line, sizeof line,
                  "%s length_m=%.0f top_kmh_shown=%.1f tactical_L=%.2f advance_L=%.2f stop_L=%.2f initial_turn_L=%.2f "
                  "zigzag10_first=%.1f zigzag10_second=%.1f zigzag20_first=%.1f L_over_V_s=%.1f",
                  std::string(ToString(r.boat)).c_str(), r.length, r.topShownKmh, r.tacticalL, r.advanceL, r.stopL,
                  r.initialTurnL, r.zigzag10First, r.zigzag10Second, r.zigzag20First, r.lengthOverSpeedS);
    return line;
}

int RunManoeuvreTrials() {
    // Every trial runs on this host's engine; the host goes when the table is printed.
    auto host = Host::CreateHeadless(HostOptions::SimulationOnly());
    std::vector<ManoeuvreResult> results;
    for (int i = 0; i < kShipCount; ++i)
        results.push_back(RunManoeuvres(BoatName(i)));
    bool allPass = true;
    for (const ManoeuvreResult& r : results)
        std::printf("%s\n", FormatManoeuvreLine(r).c_str());
    std::printf("\n%-17s %6s %8s %6s %8s %8s %6s %6s %6s %7s %11s %11s %11s %6s  %s\n", "ship", "length", "top km/h",
                "shown", "tactic L", "advanc L", "stop L", "stop s", "helm s", "turn L", "zz10 1st/max", "zz10 2nd/max",
                "zz20 1st/max", "L/V s", "bounds");
    for (const ManoeuvreResult& r : results) {
        bool pass = MeetsBounds(r);
        allPass = allPass && pass;
        ManoeuvreBounds b = BoundsFor(r.lengthOverSpeedS);
        std::printf("%-17s %6.0f %8.0f %6.1f %8.2f %8.2f %6.2f %6.0f %6.1f %7.2f %5.1f/%5.1f %5.1f/%5.1f %5.1f/%5.1f "
                    "%6.1f  %s\n",
                    std::string(ToString(r.boat)).c_str(), r.length, r.topSpeedKmh, r.topShownKmh, r.tacticalL,
                    r.advanceL, r.stopL, r.stopSeconds, r.helmSeconds, r.initialTurnL, r.zigzag10First, b.zigzag10First,
                    r.zigzag10Second, b.zigzag10Second, r.zigzag20First, b.zigzag20First, r.lengthOverSpeedS,
                    pass ? "ok" : "FAIL");
    }
    std::fflush(stdout);
    return allPass ? 0 : 1;
}

} // namespace portolan
