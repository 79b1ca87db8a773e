#pragma once
#include <memory>
#include <string>

#include "common/camera_properties.h"
#include "common/weather_enums.h"
#include "input/input_limitation.h"
#include "input/input_properties.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "ship/anchor_animation_trigger.h"
#include "ship/boat_properties.h"
#include "ship/boat_telemetry.h"
#include "ship/damage_manager.h"
#include "ship/fuel_manager.h"

namespace portolan {

class GameObject;
class Rigidbody;
class Transform;

/// The player's ship dynamics. The ship is an upright rigid body at sea level pushed by four
/// forces each physics step: main thrust at both rudders and the two side thrusters. RPM and
/// rudder follow the commands with ramps; a quadratic drag, a keel effect, shallow-water drag and
/// per-direction power cuts near land shape the motion. It knows nothing of its presentation: the
/// visual model, sounds and cameras read Telemetry() and listen to the events below.
class BoatEngine : public Component {
public:
    // Template references: the named points of the ship.
    BoatProperties boatProperties;
    CameraProperties cameraProperties;
    Ref<Transform> centerOfMass;
    Ref<Transform> rudderFront, rudderBack;
    Ref<Transform> frontEngine, backEngine;
    Ref<Transform> watchPoint;
    Ref<Transform> frontPoint, backPoint, leftPoint, rightPoint;
    Ref<Transform> frontFocar, backFocar;

    static constexpr float horizontalDragCoef = 0.7f;

    // Class defaults; the template may override those not replaced at initialisation.
    float idleRPM = 100;
    float sideEngineAccelerationTime = 5;
    float minBoatDrag = 0.2f;
    float maxBoatDrag = 2;
    float damageForImpactLand = 0.2f;
    float damageForImpactBot = 10;
    float damageForImpactPort = 5;
    /// Seconds between land probes.
    static constexpr float probeInterval = 0.1f;

    // Raised for whoever presents the ship; subscribers give their own id as owner, and the
    // events die with the engine.
    /// The anchor animation starts (DropAnchor, LiftAnchor).
    Event<AnchorPhase> onAnchor;
    /// A contact began with land, another ship or a port structure.
    Event<const BoatImpact&> onImpact;
    /// Every 2 s while fuel or hull is exhausted: "OutOfFuel" or "EngineFailure".
    Event<const char*> onEngineWarning;
    /// The ship sailed into a "Clouds" volume, with its rain, or out of the last one it was in.
    Event<PrecipitationLevel> onEnterClouds;
    Event<> onLeaveClouds;

    /// `waterlineHeight` is the height of the model's waterline above the hull's reference point
    /// (0 without a model): the ship is placed so that the waterline lies at sea level. Fuel and
    /// damage -1 mean full.
    void InitalizeBoat(float waterlineHeight, float rpm, float enginePower, const Vector3& velocity, float fuel,
                       float damage, float maxRaycastDist);
    /// One physics step.
    void Move(const InputProperties& input, float speedBoost);

    void PauseBoat();
    void FreezeBoat();
    void StopBoatEngie();
    void ResumeBoat();
    void BoatSOS();
    void DropAnchor();
    void LiftAnchor();
    void StopUpdateAnchor() { updateAnchor = false; }
    void UpdateAnchor(bool val) { updateAnchor = val; }
    void RemoveIsKinematic();
    /// Puts the ship at a pose at once (rescue, berth, skip), body and node together.
    void Teleport(const Vector3& position, const Quaternion& rotation);
    /// Runs one land probe now (the routine does this every probeInterval).
    void ProbeLand();

    bool IsInitialized() const { return isInitialize; }
    /// Contacts with land ("Map") since the ship was created.
    int LandHits() const { return landHits_; }
    /// m/s, like every speed of the simulation.
    float GetBoatSpeed() const;
    /// The state that presentation reads, as of now.
    BoatTelemetry Telemetry() const;
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    float GetBoatRPM() const { return currentRPM; }
    float GetTargetRPM() const { return targetRPM; }
    float GetRPMChangeTime() const { return currentRPMChangeTime; }
    float GetBoatFrontEngineRPM() const { return currentRpmFrontSideEngine / 10; }
    float GetBoatBackEngineRPM() const { return currentRpmBackSideEngine / 10; }
    float GetBoatFuel() const;
    float GetBoatLife() const;
    bool GetLightStatus() const { return lightsOn; }
    float GetMainAcceleration() const { return accelerationInput; }
    float GetFrontAcceleration() const { return frontAccelerationInput; }
    float GetBackAcceleration() const { return backAccelerationInput; }
    float GetSteerInput() const { return steerInput; }
    float GetEnginePower() const { return enginePower; }
    float GetPower() const { return power; }
    float GetFrontEnginePower() const { return frontEnginePower; }
    float GetBackEnginePower() const { return backEnginePower; }
    float GetRudderAngle() const { return backRudderRotationY; }
    bool IsAnchorUpdating() const { return updateAnchor; }
    bool BoatIsInShallowWaters() const { return inputLimitation.shallowWaters; }
    float GetDistanceFromBoatToLand() const { return inputLimitation.distanceToLand; }
    /// True when no land is within the probe's upper limit in any direction (all four factors 1).
    bool BoatIsInCollision() const;
    /// Length.
    float GetBoatDimmensionMare() const;
    /// Beam.
    float GetBoatDimmensionMica() const;
    float GetFrontFocar() const;
    float GetBackFocar() const;
    const CameraProperties& GetCameraProperties() const { return cameraProperties; }
    Transform* GetLeftPoint() const { return leftPoint.Get(); }
    Transform* GetRightPoint() const { return rightPoint.Get(); }
    const InputLimitation& GetInputLimitation() const { return inputLimitation; }
    InputLimitation& MutableInputLimitation() { return inputLimitation; }
    DamageManager* GetDamageManager() const { return damageManager.get(); }
    FuelManager* GetFuelManager() const { return fuelManager.get(); }
    Rigidbody* GetRigidbody() const;
    float MaxEngineRPM() const { return maxEngineRPM; }
    float MaxReverseEngineRPM() const { return maxReverseEngineRPM; }

    /// Rain of a "Clouds" volume by its name: "Light", else "Medium", else heavy.
    static PrecipitationLevel PrecipitationFromVolumeName(const std::string& name);

    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void ApplyInput(const InputProperties& input);
    void BoatMovement(float speedBoost, float dt);
    void CheckIfBoatIsDeath(float dt);
    Routine LandProbeRoutine();
    void PlaceAtSeaLevel(float waterlineHeight);
    void ShowEngineWarning(const char* textId);

    bool isInitialize = false;
    Ref<Rigidbody> rb;
    float currentRPM = 0;
    float currentRPMChangeTime = 0;
    float maxEngineRPM = 5000;
    float maxReverseEngineRPM = 4000;
    float maxEnginePower = 150;
    float accelerationInput = 0, frontAccelerationInput = 0, backAccelerationInput = 0, steerInput = 0;
    float targetRPM = 0;
    float engineDecreaseTime = 10, engineAccelerationTime = 10;
    float enginePower = 0;
    float power = 0;
    float backRudderRotationY = 0;
    float maxRudderRotationAngle = 20, rudderAngleTime = 10;
    float sideEnginesMaxPower = 0;
    float frontEnginePower = 0, backEnginePower = 0;
    float maxRpmSideEngine = 0;
    float rpmFrontSideEngine = 0, rpmBackSideEngine = 0;
    float currentRpmFrontSideEngine = 0, currentRpmBackSideEngine = 0;
    float speedBoostTurn = 5;
    std::unique_ptr<FuelManager> fuelManager;
    std::unique_ptr<DamageManager> damageManager;
    InputLimitation inputLimitation;
    float enginePowerPause = 0, currentRPMPause = 0, backRudderRotationYPause = 0;
    Vector3 velocityPause;
    float currentRpmFrontSideEnginePause = 0, currentRpmBackSideEnginePause = 0;
    float frontEnginePowerPause = 0, backEnginePowerPause = 0;
    bool updateAnchor = false;
    bool lightsOn = false;
    float checkIfBoatIsDeath = 0;
    RoutineId probeRoutine_ = 0;
    int landHits_ = 0;
    int cloudsInside_ = 0; // "Clouds" volumes the ship is in; they may overlap
};

} // namespace portolan
