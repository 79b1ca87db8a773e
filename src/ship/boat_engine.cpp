/*
 * Turns throttle, thruster and rudder commands into forces on the ship's rigid body, one physics
 * step at a time. InitalizeBoat must succeed first: it loads the tuning, creates the fuel and
 * damage managers and starts the land probe; until then Move does nothing. The probe writes
 * inputLimitation several times a second, and Move scales the commands by it, ramps RPM and
 * rudder, applies the forces and burns fuel. PauseBoat and ResumeBoat pass the running state
 * through the ...Pause fields, which InitalizeBoat also uses for the starting state. Physics
 * callbacks turn contacts and cloud volumes into damage and events.
 */
#include "ship/boat_engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/units.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace portolan {

namespace {

// Land probe rays through the engine's physics, against one named layer.
bool PhysicsRay(const Vector3& origin, const Vector3& direction, float maxDistance, const std::string& layer,
                float& hitDistance) {
    RaycastHit hit;
    int mask = Physics::GetMask({std::string_view(layer)});
    // A mask of 0 selects no layer, so there is nothing to cast against. Triggers are ignored so
    // that volumes such as the clouds do not count as land. On a miss hitDistance is left
    // untouched.
    if (mask == 0 || !Physics::Raycast(origin, direction, hit, maxDistance, mask, QueryTriggerInteraction::Ignore))
        return false;
    hitDistance = hit.distance;
    return true;
}

} // namespace

// Without a rigid body the first call returns before isInitialize is set, which keeps Move and
// OnCollisionEnter inactive. The starting RPM, power and velocity are only stored here; ResumeBoat
// puts them into effect.
void BoatEngine::InitalizeBoat(float waterlineHeight, float rpm, float enginePowerArg, const Vector3& velocity,
                               float fuel, float damage, float maxRaycastDist) {
    inputLimitation = InputLimitation{};
    maxEnginePower = boatProperties.maxEnginePower;
    // Each side thruster gets a third of the main power, so 150 gives 50.
    sideEnginesMaxPower = maxEnginePower / 3;
    maxReverseEngineRPM = boatProperties.maxReverseEngineRPM;
    maxEngineRPM = boatProperties.maxEngineRPM;
    maxRpmSideEngine = maxEngineRPM;
    maxRudderRotationAngle = boatProperties.maxRudderRotationAngle;
    engineDecreaseTime = boatProperties.engineDecreaseTime;
    engineAccelerationTime = boatProperties.engineAccelerationTime;
    rudderAngleTime = boatProperties.rudderAngleTime;
    // These four values are divisors in Move and BoatMovement, so zero would break the ramps and a
    // negative one would reverse them. Each bad value is replaced on its own, and the side
    // engines' maximum follows the main one.
    if (maxEngineRPM <= 0 || engineDecreaseTime <= 0 || engineAccelerationTime <= 0 || rudderAngleTime <= 0) {
        Log::Error("BoatEngine: the tuning of \"" + gameObject().name() +
                   "\" has a non-positive RPM or ramp time; using the class defaults for those.");
        BoatProperties defaults;
        if (maxEngineRPM <= 0) maxEngineRPM = maxRpmSideEngine = defaults.maxEngineRPM;
        if (engineDecreaseTime <= 0) engineDecreaseTime = defaults.engineDecreaseTime;
        if (engineAccelerationTime <= 0) engineAccelerationTime = defaults.engineAccelerationTime;
        if (rudderAngleTime <= 0) rudderAngleTime = defaults.rudderAngleTime;
    }

    rb = gameObject().GetComponent<Rigidbody>();
    if (!rb) {
        Log::Error("BoatEngine: \"" + gameObject().name() + "\" has no rigid body; the ship cannot move.");
        return;
    }
    if (centerOfMass) rb->SetCenterOfMass(centerOfMass->localPosition());

    fuelManager = std::make_unique<FuelManager>();
    damageManager = std::make_unique<DamageManager>();
    FuelManager::DestroyInstance();
    DamageManager::DestroyInstance();
    fuelManager->Initialize(idleRPM, fuel);
    damageManager->Initialize(damage, maxRaycastDist);
    damageManager->SetRayCaster(PhysicsRay);

    PlaceAtSeaLevel(waterlineHeight);

    // Parked in the pause fields, so that the first ResumeBoat starts the ship with them just as
    // it would after a pause.
    enginePowerPause = enginePowerArg;
    currentRPMPause = rpm;
    velocityPause = velocity;

    isInitialize = true;
    // A second initialisation must stop the old loop, or two probes would run side by side.
    if (probeRoutine_) StopCoroutine(probeRoutine_);
    probeRoutine_ = StartCoroutine(LandProbeRoutine());
}

Routine BoatEngine::LandProbeRoutine() {
    for (;;) {
        ProbeLand();
        co_await WaitForSeconds(probeInterval);
    }
}

// Replaces the whole limitation, so a change made through MutableInputLimitation lasts only until
// the next probe. Move runs more often than this at usual physics rates and reuses the latest
// result in between.
void BoatEngine::ProbeLand() {
    if (!damageManager) return;
    // The probe's speed limits are in km/h.
    inputLimitation = damageManager->CheckCollisions(transform(), units::MsToKmh(GetBoatSpeed()));
}

void BoatEngine::ApplyInput(const InputProperties& input) {
    lightsOn = input.lightsOn;
    const InputLimitation& lim = inputLimitation;
    // The sign of a command picks the factor for its direction: -0.8 with leftPower 0.5 becomes
    // -0.4, while +0.8 depends on rightPower alone. Land on one side therefore leaves the way out
    // on the other side open.
    auto side = [&lim](float command) { return command * (command < 0 ? lim.leftPower : lim.rightPower); };
    float main = input.accelerationEngineMainPercent;
    accelerationInput = main * (main < 0 ? lim.backPower : lim.frontPower);
    frontAccelerationInput = side(input.accelerationEngineFrontPercent);
    backAccelerationInput = side(input.accelerationEngineBackPercent);
    steerInput = side(input.turn);
}

void BoatEngine::Move(const InputProperties& input, float speedBoost) {
    if (!isInitialize || !rb) return;
    float dt = Time::FixedDeltaTime();

    // 1. Commands, limited by the land probe.
    ApplyInput(input);

    // 2. Target RPM, with a dead band of +-0.1 around stop.
    bool engineAlive = GetBoatFuel() > 0 && GetBoatLife() > 0;
    if (engineAlive) {
        // With idle 100 and the default limits, a command of 0.5 gives 100 + 2500 = 2600 RPM, -0.5
        // gives -2000 - 100 = -2100, and 0.05 stays at idle. The idle offset carries the target
        // clear of the band in which there is no thrust.
        if (accelerationInput >= 0.1f)
            targetRPM = idleRPM + accelerationInput * maxEngineRPM;
        else if (accelerationInput <= -0.1f)
            targetRPM = accelerationInput * maxReverseEngineRPM - idleRPM;
        else
            targetRPM = idleRPM;
    } else {
        // The engine runs down along the ramp instead of stopping at once.
        targetRPM = 0;
    }

    // 3. Ramp time: reversing through zero first, then the idle band, then speeding up or down.
    float c = currentRPM;
    float t = targetRPM;
    // The order of the tests matters: going from idle 100 to -2100 changes sign, so it takes the
    // slow decrease time although 100 is within the idle band. The time is that for a change of
    // maxEngineRPM: at 5000 RPM, 10 s and a 0.02 s step, RPM moves by 10 per step; with the band's
    // time of 1 it moves by 100. In reverse the comparison flips, because slowing down then means
    // RPM rising toward zero.
    if ((c < 0 && t > 0) || (c > 0 && t < 0))
        currentRPMChangeTime = engineDecreaseTime;
    else if (c >= -idleRPM && c <= idleRPM)
        currentRPMChangeTime = 1;
    else if (accelerationInput >= 0)
        currentRPMChangeTime = c > t ? engineDecreaseTime : engineAccelerationTime;
    else
        currentRPMChangeTime = c < t ? engineDecreaseTime : engineAccelerationTime;

    // 4.
    currentRPM = Mathf::MoveTowards(currentRPM, targetRPM, maxEngineRPM / currentRPMChangeTime * dt);

    // 5. Main thrust; none inside the idle band.
    power = (currentRPM >= -idleRPM && currentRPM <= idleRPM) ? 0.0f : currentRPM / (idleRPM + maxEngineRPM);
    // Full throttle reaches 5100 RPM, and 5100 / 5100 gives all of maxEnginePower. Full reverse at
    // -4100 gives about -0.8 of it, so going astern is weaker with the default limits.
    enginePower = power * maxEnginePower;

    // 6. Side thrusters.
    if (engineAlive) {
        rpmFrontSideEngine = maxRpmSideEngine * frontAccelerationInput;
        rpmBackSideEngine = maxRpmSideEngine * backAccelerationInput;
    } else {
        rpmFrontSideEngine = rpmBackSideEngine = 0;
    }
    // The thrusters need sideEngineAccelerationTime to go from rest to full speed: 5000 / 5 * 0.02
    // is 20 RPM per step. Their power is proportional to the ramped speed and keeps its sign,
    // which chooses the side they push to.
    float sideStep = maxRpmSideEngine / sideEngineAccelerationTime * dt;
    currentRpmFrontSideEngine = Mathf::MoveTowards(currentRpmFrontSideEngine, rpmFrontSideEngine, sideStep);
    currentRpmBackSideEngine = Mathf::MoveTowards(currentRpmBackSideEngine, rpmBackSideEngine, sideStep);
    frontEnginePower = currentRpmFrontSideEngine / maxRpmSideEngine * sideEnginesMaxPower;
    backEnginePower = currentRpmBackSideEngine / maxRpmSideEngine * sideEnginesMaxPower;

    // 7. Shallow water brakes a ship without throttle; full throttle either way cancels it.
    float drag = minBoatDrag;
    // With the default drags this gives 2.2 without throttle, 1.2 at half and 0.2 at full. The
    // throttle used is the one already cut by the land probe, so a cut also increases the braking.
    if (inputLimitation.shallowWaters) drag += maxBoatDrag * (1 - std::fabs(accelerationInput));
    rb->SetDrag(drag);

    // 8. Keel effect: running straight ahead, the velocity swings toward the heading.
    if (steerInput == 0 && std::fabs(frontAccelerationInput) < 0.3f && std::fabs(backAccelerationInput) < 0.3f &&
        accelerationInput > 0) {
        Vector3 v = rb->velocity();
        Vector3 flat(v.x, 0, v.z);
        // A ship that is practically at rest has no direction of travel to measure an angle from.
        if (flat.SqrMagnitude() > 1e-8f) {
            // The angle runs from the direction of travel to the heading, so turning by it lines
            // the horizontal motion up with the bow and keeps the vertical part. Blending by dt,
            // 0.02 of the way in a 0.02 s step, lets a sideways drift fade over about a second
            // instead of vanishing.
            float theta = Vector3::SignedAngle(flat, transform().forward(), Vector3::Up());
            Vector3 turned = Quaternion::AngleAxis(theta, Vector3::Up()) * v;
            rb->SetVelocity(Vector3::Lerp(v, turned, dt));
        }
    }

    // 9. Rudder and forces.
    BoatMovement(speedBoost, dt);

    // 10. The visual model reads Telemetry() in its own late update.

    // 11. Only while fuel or hull is exhausted.
    if (!engineAlive) CheckIfBoatIsDeath(dt);

    // 12.
    if (fuelManager) fuelManager->ConsumeFuel(currentRPM, speedBoost);

    // 13. Keep the hull upright: pitch and roll belong to the visual model.
    float yaw = transform().eulerAngles().y;
    Quaternion upright = Quaternion::Euler(0, yaw, 0);
    transform().SetRotation(upright);
    // Pitch and roll rates are cleared as well, otherwise the solver would tilt the hull again in
    // the next step. Only the yaw rate survives, as that is what turns the ship.
    Vector3 w = rb->angularVelocity();
    rb->SetAngularVelocity(Vector3(0, w.y, 0));
}

void BoatEngine::BoatMovement(float speedBoost, float dt) {
    // With a speed boost the rudder moves five times as fast: at 20 degrees and 10 s, full
    // deflection takes 2 s instead of 10.
    speedBoostTurn = speedBoost > 1 ? 5.0f : 1.0f;
    float target = steerInput == 0 ? 0.0f : -(steerInput * maxRudderRotationAngle);
    backRudderRotationY =
        Mathf::MoveTowards(backRudderRotationY, target, maxRudderRotationAngle / rudderAngleTime * dt * speedBoostTurn);
    // The rudders turn in opposite directions, so the thrust at bow and stern pushes sideways in
    // opposite senses and both turn the hull the same way.
    if (rudderBack) rudderBack->SetLocalRotation(Quaternion::Euler(0, backRudderRotationY, 0));
    if (rudderFront) rudderFront->SetLocalRotation(Quaternion::Euler(0, -backRudderRotationY, 0));

    Vector3 v = rb->velocity();
    float speed = v.Magnitude();
    // At rest there is no drag (and no direction to divide by).
    Vector3 h = speed > 1e-6f ? -(v / speed) * horizontalDragCoef * speed * speed : Vector3::Zero();

    // The drag h is added at every point that is set, so with all four the ship feels it four
    // times: at 10 m/s each share is 0.7 * 100 = 70, together 280. A missing point drops its
    // thrust and its share of the drag.
    if (rudderBack) rb->AddForceAtPosition(rudderBack->forward() * enginePower + h, rudderBack->position());
    if (rudderFront) rb->AddForceAtPosition(rudderFront->forward() * enginePower + h, rudderFront->position());
    if (frontEngine) rb->AddForceAtPosition(frontEngine->right() * frontEnginePower + h, frontEngine->position());
    if (backEngine) rb->AddForceAtPosition(backEngine->right() * backEnginePower + h, backEngine->position());
}

void BoatEngine::CheckIfBoatIsDeath(float dt) {
    // Counts simulated time and starts over after each warning, so the warning repeats. When both
    // fuel and hull are exhausted, only the fuel is reported.
    checkIfBoatIsDeath += dt;
    if (checkIfBoatIsDeath < 2.0f) return;
    checkIfBoatIsDeath = 0;
    if (GetBoatFuel() <= 0)
        ShowEngineWarning("OutOfFuel");
    else if (GetBoatLife() <= 0)
        ShowEngineWarning("EngineFailure");
}

// The snapshot has to be taken before FreezeBoat clears the values. A second call before
// ResumeBoat would store the frozen state over it. The RPM targets are not saved, since Move
// derives them from the input in each step.
void BoatEngine::PauseBoat() {
    enginePowerPause = enginePower;
    currentRPMPause = currentRPM;
    backRudderRotationYPause = backRudderRotationY;
    velocityPause = Velocity();
    currentRpmFrontSideEnginePause = currentRpmFrontSideEngine;
    currentRpmBackSideEnginePause = currentRpmBackSideEngine;
    frontEnginePowerPause = frontEnginePower;
    backEnginePowerPause = backEnginePower;
    FreezeBoat();
}

void BoatEngine::FreezeBoat() {
    enginePower = frontEnginePower = backEnginePower = 0;
    currentRpmFrontSideEngine = currentRpmBackSideEngine = 0;
    rpmFrontSideEngine = rpmBackSideEngine = 0;
    backRudderRotationY = 0;
    // Idle rather than zero: it lies within the band without thrust, and the next throttle command
    // ramps up from there. Nothing here holds Move back, so a caller that wants the ship to stay
    // still must stop calling it or send no commands.
    targetRPM = currentRPM = idleRPM;
    SetVelocity(Vector3::Zero());
}

void BoatEngine::StopBoatEngie() {
    // Freezing first makes the snapshot hold the resting state, so a later ResumeBoat leaves the
    // ship stopped instead of giving back its old speed.
    FreezeBoat();
    PauseBoat();
}

void BoatEngine::ResumeBoat() {
    enginePower = enginePowerPause;
    currentRPM = currentRPMPause;
    backRudderRotationY = backRudderRotationYPause;
    currentRpmFrontSideEngine = currentRpmFrontSideEnginePause;
    currentRpmBackSideEngine = currentRpmBackSideEnginePause;
    frontEnginePower = frontEnginePowerPause;
    backEnginePower = backEnginePowerPause;
    SetVelocity(velocityPause);
}

void BoatEngine::BoatSOS() {
    if (damageManager) damageManager->RepairSOSBoat();
    if (fuelManager) fuelManager->RefuelSOSBoat();
}

void BoatEngine::DropAnchor() {
    updateAnchor = true;
    onAnchor.Raise(AnchorPhase::Drop);
    // Restarts the 4 s timer, which dropping and lifting share by name. If the anchor is lifted 3
    // s after a drop, the flag clears at 7 s; without the cancel the first timer would clear it at
    // 4 s, in the middle of lifting.
    CancelInvoke("StopUpdateAnchor");
    Invoke([this] { StopUpdateAnchor(); }, 4.0f, "StopUpdateAnchor");
}

void BoatEngine::LiftAnchor() {
    updateAnchor = true;
    onAnchor.Raise(AnchorPhase::Lift);
    CancelInvoke("StopUpdateAnchor");
    Invoke([this] { StopUpdateAnchor(); }, 4.0f, "StopUpdateAnchor");
}

// A kinematic body ignores forces, so the thrust of Move has no effect until this is called on
// one.
void BoatEngine::RemoveIsKinematic() {
    if (rb) rb->SetIsKinematic(false);
}

// Velocity and RPM are kept, so a ship that should arrive at rest needs FreezeBoat too. Pitch and
// roll in the rotation last only until the next Move, which keeps just the yaw.
void BoatEngine::Teleport(const Vector3& position, const Quaternion& rotation) {
    // Setting the node moves the body with it.
    transform().SetPosition(position);
    transform().SetRotation(rotation);
}

float BoatEngine::GetBoatSpeed() const {
    return Velocity().Magnitude();
}

BoatTelemetry BoatEngine::Telemetry() const {
    BoatTelemetry t;
    t.mainRpm = currentRPM;
    t.frontRpm = currentRpmFrontSideEngine;
    t.backRpm = currentRpmBackSideEngine;
    // The actual rudder position as a share of its limit, not the command. Its sign is opposite to
    // steerInput: a full command of 1 ends at -20 of 20 degrees, which reads -1.
    t.steering = maxRudderRotationAngle != 0 ? backRudderRotationY / maxRudderRotationAngle : 0.0f;
    t.life = GetBoatLife();
    t.fuel = GetBoatFuel();
    t.speedMs = GetBoatSpeed();
    t.lightsOn = lightsOn;
    t.inCollision = BoatIsInCollision();
    t.anchorUpdating = updateAnchor;
    return t;
}

Rigidbody* BoatEngine::GetRigidbody() const {
    return rb.Get();
}

Vector3 BoatEngine::Velocity() const {
    return rb ? rb->velocity() : Vector3::Zero();
}

void BoatEngine::SetVelocity(const Vector3& v) {
    if (rb) rb->SetVelocity(v);
}

float BoatEngine::GetBoatFuel() const {
    return fuelManager ? fuelManager->Fuel() : 0.0f;
}
float BoatEngine::GetBoatLife() const {
    return damageManager ? damageManager->Life() : 0.0f;
}

bool BoatEngine::BoatIsInCollision() const {
    return inputLimitation.frontPower == 1 && inputLimitation.backPower == 1 && inputLimitation.leftPower == 1 &&
           inputLimitation.rightPower == 1;
}

float BoatEngine::GetBoatDimmensionMare() const {
    // The ends are measured along the ship's own axis, e.g. 60 - (-55) = 115, so both points must
    // have the same parent. If either is missing the length is 0.
    return frontPoint && backPoint ? frontPoint->localPosition().z - backPoint->localPosition().z : 0.0f;
}

float BoatEngine::GetBoatDimmensionMica() const {
    return rightPoint && leftPoint ? rightPoint->localPosition().x - leftPoint->localPosition().x : 0.0f;
}

float BoatEngine::GetFrontFocar() const {
    return frontFocar ? frontFocar->localPosition().z : 0.0f;
}
float BoatEngine::GetBackFocar() const {
    return backFocar ? backFocar->localPosition().z : 0.0f;
}

// Damage grows with the speed of the impact: at 5 m/s the defaults give 1 for land, 50 for a bot
// and 25 for a port. Every layer other than "Map" and "Bot" is treated as a port. Damage is
// applied before the event, so subscribers are told after the hit has counted.
void BoatEngine::OnCollisionEnter(const Collision& collision) {
    if (!isInitialize || !damageManager) return;
    float s = collision.relativeVelocity.Magnitude();
    int layer = collision.gameObject ? collision.gameObject->layer() : 0;
    BoatImpact impact;
    impact.speed = s;
    if (layer == Physics::NameToLayer("Map")) {
        ++landHits_;
        damageManager->ApplyDamage(damageForImpactLand * s);
        impact.kind = ImpactKind::Land;
        onImpact.Raise(impact);
        return;
    }
    bool bot = layer == Physics::NameToLayer("Bot");
    damageManager->ApplyDamage((bot ? damageForImpactBot : damageForImpactPort) * s);
    impact.kind = bot ? ImpactKind::Bot : ImpactKind::Port;
    if (!collision.contacts.empty()) {
        impact.hasPoint = true;
        impact.point = collision.contacts.front().point;
    }
    onImpact.Raise(impact);
}

PrecipitationLevel BoatEngine::PrecipitationFromVolumeName(const std::string& name) {
    if (name.find("Light") != std::string::npos) return PrecipitationLevel::Light;
    if (name.find("Medium") != std::string::npos) return PrecipitationLevel::Medium;
    return PrecipitationLevel::Heavy;
}

void BoatEngine::OnTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    if (!volume.CompareTag("Clouds")) return;
    // Each volume entered raises the event with its own rain, so the latest one entered decides.
    // Leaving one of several raises nothing and does not go back to the rain of those that remain.
    ++cloudsInside_;
    onEnterClouds.Raise(PrecipitationFromVolumeName(volume.name()));
}

void BoatEngine::OnTriggerExit(Collider& other) {
    // The zero check keeps an exit without a matching entry from driving the count negative.
    if (!other.gameObject().CompareTag("Clouds") || cloudsInside_ == 0) return;
    // Rain clouds overlap: the rain stops only when the ship is out of the last of them.
    if (--cloudsInside_ == 0) onLeaveClouds.Raise();
}

void BoatEngine::PlaceAtSeaLevel(float waterlineHeight) {
    Vector3 p = transform().position();
    // Sea level is y = 0, so a waterline 3 above the reference point puts the ship at y = -3. The
    // horizontal position is kept.
    transform().SetPosition(Vector3(p.x, 0.0f - waterlineHeight, p.z));
}

void BoatEngine::ShowEngineWarning(const char* textId) {
    Log::Warning(std::string("BoatEngine: ") + textId);
    onEngineWarning.Raise(textId);
}

} // namespace portolan
