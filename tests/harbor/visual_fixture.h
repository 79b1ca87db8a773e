/*
 * Fixture for tests that need a ship model in a running engine. SetUp registers the graphics
 * templates and creates the ship node, Load puts one ship's template under that node, and Sail
 * feeds the visual hand-made telemetry and surroundings. A derived fixture with its own SetUp has
 * to call this one before Load.
 */
#pragma once
#include "harbor/boat_visual.h"
#include "harbor/ship_graphics_templates.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "support/engine_fixture.h"

namespace portolan::testing {

/// One ship's graphics template under a ship node, set up for sailing.
class VisualTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;
    static constexpr float kMaxRpm = 10000;

    void SetUp() override {
        EngineTest::SetUp();
        RegisterShipGraphicsTemplates();
        ship = GameObject::Create("Ship");
    }
    // Gives null when there is no object or it has no BoatVisual, so callers assert on the result.
    // One frame runs in either case, even with `initialise` false.
    BoatVisual* Load(const char* boat, QualityLevel quality = QualityLevel::High, bool initialise = true) {
        GameObject* g = Resources::Instantiate(std::string("Boats/Graphics/") + boat, &ship->transform());
        BoatVisual* v = g ? g->GetComponent<BoatVisual>() : nullptr;
        if (v && initialise) v->InitalizeBoat(std::nullopt, 100, kMaxRpm, quality);
        Frames(1, kStep);
        return v;
    }
    // One update of a sailing ship's model at 10 km/h with open water around it.
    static void Sail(BoatVisual* v, float rpm, float life = 100, float steering = 0, bool interior = false,
                     float hour = 12, bool anchor = false, float rain = 0) {
        BoatTelemetry ship;
        ship.mainRpm = rpm;
        ship.life = life;
        ship.steering = steering;
        ship.anchorUpdating = anchor;
        ship.inCollision = true;
        // Telemetry speed is in metres per second: 10 km/h is about 2.78.
        ship.speedMs = 10 / 3.6f;
        BoatVisualContext context;
        context.sailing = true;
        context.isInteriorCamera = interior;
        context.hour = hour;
        context.rainVolume = rain;
        context.distanceToClosestPort = 1000;
        v->UpdateVisual(ship, context);
    }
    GameObject* ship = nullptr;
};

} // namespace portolan::testing
