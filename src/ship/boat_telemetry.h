#pragma once
#include "platform/math/vector.h"

namespace portolan {

/// What the ship's simulation shows of itself after its last step. The visual model, the sounds
/// and the console read this; the simulation never calls them.
struct BoatTelemetry {
    float mainRpm = 0;  ///< signed, negative astern
    float frontRpm = 0; ///< bow thruster, signed
    float backRpm = 0;  ///< stern thruster, signed
    /// Rudder angle over its limit, -1 ... +1.
    float steering = 0;
    float life = 0;
    float fuel = 0;
    float speedMs = 0; ///< m/s
    bool lightsOn = false;
    /// As BoatEngine::BoatIsInCollision: no land within the probe's reach in any direction.
    bool inCollision = false;
    /// The anchor animation runs (the model stops bobbing and draws the chains).
    bool anchorUpdating = false;
};

/// What the ship touched, as the collision callback saw it.
enum class ImpactKind { Land, Bot, Port };

struct BoatImpact {
    ImpactKind kind = ImpactKind::Land;
    /// m/s of the contact.
    float speed = 0;
    bool hasPoint = false;
    Vector3 point;
};

} // namespace portolan
