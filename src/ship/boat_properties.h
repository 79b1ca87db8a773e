#pragma once

namespace portolan {

/// Engine and rudder tuning of one ship, carried by its engine template and read by the ship
/// dynamics. The values here are what a new asset starts with; each ship's asset sets its own.
struct BoatProperties {
    float maxEnginePower = 1500;       ///< main engine force at full throttle; each side thruster gets a third
    float maxEngineRPM = 10000;        ///< RPM above idle at full ahead; also a side thruster's full RPM
    float maxReverseEngineRPM = 4000;  ///< RPM beyond idle at full astern
    float engineAccelerationTime = 10; ///< seconds to run up through maxEngineRPM
    float engineDecreaseTime = 10;     ///< seconds for the same span slowing down or reversing
    float maxRudderRotationAngle = 20; ///< degrees at full helm
    float rudderAngleTime = 5;         ///< seconds from centre to full deflection

    template <class V> void Visit(V& v) {
        v("maxEnginePower", maxEnginePower);
        v("maxEngineRPM", maxEngineRPM);
        v("maxReverseEngineRPM", maxReverseEngineRPM);
        v("engineAccelerationTime", engineAccelerationTime);
        v("engineDecreaseTime", engineDecreaseTime);
        v("maxRudderRotationAngle", maxRudderRotationAngle);
        v("rudderAngleTime", rudderAngleTime);
    }
};

} // namespace portolan
