#include <cmath>

#include "core/level_manager.h"
#include "core/sailing_scene.h"
#include "hud_fixture.h"
#include "input/generic_input.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ship/boat_engine.h"
#include "world/map/world_map_data.h"
#include "world/ports_manager.h"
#include "world/world_map_object.h"

namespace portolan::hud_testing {
namespace {

/// A voyage out of Athens and back to its berth with the mouse on the console alone: the player's
/// hand is a scripted mouse, the captain a small autopilot that only presses the turn buttons and
/// drags the main lever.
class MouseVoyage : public HudTest {
public:
    void SetUp() override {
        HudTest::SetUp();
        SettingsProperties settings;
        settings.input = InputOptions::Arrows;
        status->savedGameProperties.settings = settings;
        status->SetCurrentPort("Athens");
        RegisterSailingScene();
        ASSERT_NE(SceneManager::LoadSceneNow("Game", LoadSceneMode::Additive), nullptr);
        Input::SetBackend(&script);
        Input::SetScreenSize(1920, 1080);
        ui.SetReadInput(true);
        Frames(1);
        level = LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->IsInitialized());
        hud = level->GetInGameInterface();
        ASSERT_NE(hud, nullptr);
        hud->ActivateWithoutTransition();
        Frames(2);
    }
    void TearDown() override {
        Input::SetBackend(nullptr);
        HudTest::TearDown();
    }

    Vector2 Centre(const std::string& name) {
        ui.UpdateLayout();
        return RectTransform::Of(*GameObject::Find(name)).screenRect().center();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::RunFrame(1.0f / 60.0f);
    }
    /// Drags a lever's knob to the command `value` (-1 ... +1).
    void SetLever(const std::string& name, float value) {
        release();
        GameObject* lever = GameObject::Find(name);
        auto* slider = lever->GetComponent<Slider>();
        bool vertical = slider->direction() == Slider::Direction::BottomToTop;
        ui.UpdateLayout();
        UiRect track = RectTransform::Of(*lever).screenRect();
        Vector2 knob = slider->handleRect()->screenRect().center();
        float f = (value + 1) / 2;
        Vector2 target =
            vertical ? Vector2(knob.x, track.y + track.height * f) : Vector2(track.x + track.width * f, knob.y);
        script.Next().MouseMove(knob).MouseDown(0);
        Step();
        for (int i = 1; i <= 4; ++i) {
            script.Next().MouseMove(knob + (target - knob) * (float(i) / 4));
            Step();
        }
        script.Next().MouseMove(target).MouseUp(0);
        Step();
    }
    void SetMainLever(float value) { SetLever("MainEngineSlider", value); }
    /// Stops the ship with the main lever (astern while it still makes way).
    void StopShip() {
        SetMainLever(0);
        for (int t = 0; t < 2 * 120 && level->GetBoatSpeed() > 0.7f; ++t) {
            if (level->GetBoatSpeed() > 1.5f && level->GetUserInput()->GetMainAcceleration() == 0) SetMainLever(-0.6f);
            Step(30);
        }
        SetMainLever(0);
    }
    /// Turns the ship on the spot with the bow and stern thrusters until it heads for `target`.
    void Spin(const std::function<Vector3()>& target) {
        float e = BearingError(target());
        if (std::fabs(e) < 8) return;
        float sense = e > 0 ? 1.0f : -1.0f;
        SetLever("FrontEngineSlider", sense);
        SetLever("BackEngineSlider", -sense);
        for (int t = 0; t < 2 * 240; ++t) {
            e = BearingError(target());
            if (e * sense < 4) break;
            Step(30);
        }
        SetLever("FrontEngineSlider", 0);
        SetLever("BackEngineSlider", 0);
    }

    /// Holds the named turn button down (or none with an empty name) until another is chosen.
    void Hold(const std::string& name) {
        if (name == held) return;
        release();
        if (name.empty()) return;
        script.Next().MouseMove(Centre(name)).MouseDown(0);
        Step();
        held = name;
    }
    void release() {
        if (held.empty()) return;
        script.Next().MouseMove(Centre(held)).MouseUp(0);
        Step();
        held.clear();
    }
    /// Signed angle in degrees from the ship's heading to `target` (positive: to starboard).
    float BearingError(const Vector3& target) const {
        Vector3 p = level->GetBoatPosition(), f = level->GetBoatForward();
        float want = std::atan2(target.x - p.x, target.z - p.z);
        float have = std::atan2(f.x, f.z);
        float d = (want - have) * 57.29578f;
        while (d > 180)
            d -= 360;
        while (d < -180)
            d += 360;
        return d;
    }
    float Distance(const Vector3& target) const {
        Vector3 p = level->GetBoatPosition();
        return std::hypot(target.x - p.x, target.z - p.z);
    }
    /// Steers for `target` with the turn buttons, checking twice a second.
    void SteerFor(const Vector3& target) {
        float e = BearingError(target);
        Hold(e > 6 ? "TurnRight" : e < -6 ? "TurnLeft" : "");
    }

    ScriptedInput script;
    LevelManager* level = nullptr;
    InGameInterface* hud = nullptr;
    std::string held;
};

/// Depth the tanker needs under its keel, metres.
constexpr float kKeelClearance = 20;

/// Water at least `depth` deep all along a straight line and `margin` metres to either side of it
/// (around it, for a point), in map coordinates.
bool Clear(const WorldMapData& map, Vector3 a, Vector3 b, float margin, float depth = kKeelClearance) {
    Vector3 d = b - a;
    float length = std::hypot(d.x, d.z);
    if (length < 1) {
        // A point: the whole circle of `margin` around it.
        for (float x = -margin; x <= margin; x += 10)
            for (float z = -margin; z <= margin; z += 10)
                if (x * x + z * z <= margin * margin && !map.IsWater(a.x + x, a.z + z, depth)) return false;
        return true;
    }
    Vector3 side(d.z / length, 0, -d.x / length);
    for (float s = 0; s <= length; s += 10)
        for (float m = -margin; m <= margin; m += 10) {
            Vector3 p = a + d * (s / length) + side * m;
            if (!map.IsWater(p.x, p.z, depth)) return false;
        }
    return true;
}

TEST_F(MouseVoyage, OutOfAthensToOpenSeaAndBackAlongsideTheBerth) {
    const WorldMapData& map = WorldContentMap();
    ASSERT_TRUE(map.IsLoaded());
    PortsManager* ports = level->GetPortsManager();
    ASSERT_NE(ports, nullptr);
    Transform* berth = ports->GetParkingTransform(AllPorts::Athens);
    ASSERT_NE(berth, nullptr);
    // Waypoints are kept in map coordinates: a running speed boost slides the map under the ship.
    auto mapOffset = [&] {
        Vector3 m = level->GetMapPosition();
        return Vector3(m.x, 0, m.z);
    };
    auto toMap = [&](Vector3 world) { return Vector3(world.x, 0, world.z) - mapOffset(); };
    auto toWorld = [&](Vector3 local) { return local + mapOffset(); };
    Vector3 start = toMap(level->GetBoatPosition());
    Vector3 dock = toMap(berth->position());
    Vector3 dockAxis = berth->forward();
    dockAxis = Vector3(dockAxis.x, 0, dockAxis.z).Normalized();

    // The captain's chart work: a clear run out to open water, room to come about, and a straight
    // approach along the berth.
    std::vector<Vector3> route;
    for (float reach : {900.0f, 1200.0f, 700.0f})
        for (float side : {-1.0f, 1.0f}) {
            Vector3 approach = dock + dockAxis * (side * 100);
            for (int h = 0; h < 360 && route.empty(); h += 5) {
                float a = float(h) / 57.29578f;
                Vector3 offing = start + Vector3(std::sin(a), 0, std::cos(a)) * reach;
                if (Clear(map, start, offing, 50) && Clear(map, offing, offing, 250) &&
                    Clear(map, offing, approach, 30) && Clear(map, approach, dock, 0, 0))
                    route = {offing, approach, dock};
            }
        }
    ASSERT_FALSE(route.empty()) << "no clear route out of Athens and back on the chart";

    // Swing the bow round on the thrusters, then out to open water at full ahead.
    Spin([&] { return toWorld(route[0]); });
    SetMainLever(1);
    EXPECT_FLOAT_EQ(level->GetUserInput()->GetMainAcceleration(), 1.0f);
    bool sawSpeed = false;
    float farthest = 0;
    float openWater = 1; // the highest time compression met: it only runs clear of land and ports
    bool easing = false;
    for (int t = 0; t < 2 * 400 && Distance(toWorld(route[0])) > 150; ++t) {
        // Ease off well before the turning point: the ship carries her way a long time, and farther
        // still while the time compression of open water runs.
        if (!easing && Distance(toWorld(route[0])) < 600) {
            SetMainLever(0.25f);
            easing = true;
        }
        SteerFor(toWorld(route[0]));
        Step(30);
        sawSpeed |= hud->speedText->text().rfind("0\n", 0) != 0;
        farthest = std::max(farthest, Distance(toWorld(start)));
        openWater = std::max(openWater, level->GetSpeedLevel());
    }
    release();
    EXPECT_LT(Distance(toWorld(route[0])), 150.0f) << "out";
    EXPECT_TRUE(sawSpeed);
    EXPECT_GT(farthest, 500.0f);
    EXPECT_GT(openWater, 2.0f);

    // Come about on the thrusters and run back to the approach point.
    StopShip();
    Spin([&] { return toWorld(route[1]); });
    SetMainLever(0.6f);
    easing = false;
    for (int t = 0; t < 2 * 400 && Distance(toWorld(route[1])) > 60; ++t) {
        if (!easing && Distance(toWorld(route[1])) < 400) {
            SetMainLever(0.2f);
            easing = true;
        }
        SteerFor(toWorld(route[1]));
        Step(30);
    }
    release();
    EXPECT_LT(Distance(toWorld(route[1])), 60.0f) << "approach";

    // Line up with the berth and come in slowly, stopping alongside.
    StopShip();
    Spin([&] { return toWorld(route[2]); });
    SetMainLever(0.3f);
    float closest = 1e9f;
    for (int t = 0; t < 2 * 400; ++t) {
        float d = Distance(toWorld(route[2]));
        closest = std::min(closest, d);
        if (d < 40) break;
        SteerFor(toWorld(route[2]));
        Step(30);
    }
    release();
    StopShip();
    Step(120);
    EXPECT_LT(Distance(berth->position()), 40.0f) << "closest " << closest;
    EXPECT_LT(level->GetBoatSpeed(), 1.0f);
    EXPECT_EQ(level->GetBoatEngine()->LandHits(), 0);
    // Lying along the berth's axis (either way round).
    Vector3 f = level->GetBoatForward();
    float along = std::fabs(f.x * dockAxis.x + f.z * dockAxis.z) / std::hypot(f.x, f.z);
    EXPECT_GT(along, std::cos(25 / 57.29578f));
    // The console showed the way back in the player's units.
    EXPECT_NE(hud->speedText->text().find("KN"), std::string::npos);
}

} // namespace
} // namespace portolan::hud_testing
