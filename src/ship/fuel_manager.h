#pragma once

namespace portolan {

/// Fuel on board (0 ... 1600): burnt in proportion to engine RPM and the speed level, restored by
/// refuelling and rescue. One per ship initialisation; the latest is the current instance.
class FuelManager {
public:
    FuelManager() = default;
    ~FuelManager();
    FuelManager(const FuelManager&) = delete;
    FuelManager& operator=(const FuelManager&) = delete;

    static FuelManager* Instance() { return instance_; }
    static void DestroyInstance() { instance_ = nullptr; }

    /// `fuel` -1 means a full tank.
    void Initialize(float idleRpm, float fuel);
    /// One physics step at the main engine's signed RPM and the speed level.
    void ConsumeFuel(float rpm, float speedBoost);
    void RefuelBoat(float val);
    /// A rescue guarantees fuelForSOS.
    void RefuelSOSBoat();

    float Fuel() const { return float(fuel_); }
    void SetFuel(float value) { fuel_ = value; }
    float MaxFuel() const { return maxFuel; }

    float consumtionPerMinuteInIdle = 1;
    float maxFuel = 1600;
    float fuelForSOS = 100;

private:
    static inline FuelManager* instance_ = nullptr;
    // Kept in double: a full tank in float cannot resolve the idle burn of one physics step.
    double fuel_ = 0;
    float idleRpm_ = 100;
};

} // namespace portolan
