#pragma once
#include "input/acceleration_script.h"
#include "input/i_user_input.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class GameObject;

/// Base of the four control schemes: turn flags from the on-screen turn buttons, the lights
/// button, and the three throttle sliders as the authority for the engine commands.
class GenericInput : public Component, public IUserInput {
public:
    const InputProperties& GetUserInput() const override { return inputProperties; }
    /// The common step every scheme ends its own step with: turn flags, then the sliders.
    void Advance(float dt) override;
    void InitializeInput(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                         AccelerationScript* backEngineScript, bool lights, float tiltSensitivity, float acc,
                         float leftSideAcc, float rightSideAcc) override;
    void DisableInput() override;
    void SetAccelerationToIdle() override;
    void UpdateTilt(float origin) override;
    void ToggleLights() override { inputProperties.lightsOn = !inputProperties.lightsOn; }
    float GetMainAcceleration() const override { return inputProperties.accelerationEngineMainPercent; }
    float GetFrontAcceleration() const override { return inputProperties.accelerationEngineFrontPercent; }
    float GetBackAcceleration() const override { return inputProperties.accelerationEngineBackPercent; }

    virtual void Clicked(GameObject* button, int id);
    virtual void Released(GameObject* button, int id);
    virtual void Pressed(GameObject* button, int id);

    bool IsInitialized() const { return initialized; }
    void OnDestroy() override;

    InputProperties inputProperties;
    float turnSpeed = 1.6f;         ///< per second while a turn control is held, and back to centre
    float accelerationSpeed = 1.0f; ///< per second, keyboard throttle
    /// The desktop keys steer and move the levers beside the scheme's own controls. The keyboard
    /// scheme reads them itself.
    bool keysAlongside = true;

protected:
    /// Value moved toward 0 by `step`, landing on 0 when closer than that.
    static float TowardZero(float value, float step);
    static float Capped(float value);
    /// The steering the desktop keys ask for: -1 port, 0, +1 starboard; 0 unless `keysAlongside`.
    int KeySteer() const;
    /// Moves the levers while their desktop keys are held; nothing unless `keysAlongside`.
    void AdvanceKeyThrottles(float dt);
    /// Stores the sliders and commands and marks the scheme initialised; `subscribe` attaches the
    /// button reactions to the button hub.
    void InitializeBase(AccelerationScript* mainEngineScript, AccelerationScript* frontEngineScript,
                        AccelerationScript* backEngineScript, bool lights, float acc, float leftSideAcc,
                        float rightSideAcc, bool subscribe);
    void Unsubscribe();

    bool initialized = false;
    bool turnLeft = false;
    bool turnRight = false;
    Ref<AccelerationScript> accelerationEngineMainScript;
    Ref<AccelerationScript> accelerationEngineFrontScript;
    Ref<AccelerationScript> accelerationEngineBackScript;

private:
    bool subscribed_ = false;
};

} // namespace portolan
