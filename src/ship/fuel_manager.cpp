/*
 * Tracks the fuel on board: Initialize sets the tank and the idle RPM, ConsumeFuel then burns per
 * physics step, and the refuelling calls restore it.
 */
#include "ship/fuel_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace portolan {

FuelManager::~FuelManager() {
    if (instance_ == this) instance_ = nullptr;
}

void FuelManager::Initialize(float idleRpm, float fuel) {
    instance_ = this;
    if (idleRpm <= 0) {
        Log::Warning("FuelManager: idle RPM " + std::to_string(idleRpm) + " is not positive; using 100.");
        idleRpm = 100;
    }
    idleRpm_ = idleRpm;
    maxFuel = 1600;
    fuel_ = fuel == -1 ? maxFuel : fuel;
}

void FuelManager::ConsumeFuel(float rpm, float speedBoost) {
    // RPM counts by magnitude, so running astern burns too. Ten times idle RPM at speed level 10
    // burns a hundred times the idle rate.
    double burnt =
        std::fabs(double(rpm)) * consumtionPerMinuteInIdle / idleRpm_ * Time::FixedDeltaTime() / 60.0 * speedBoost;
    fuel_ = std::max(0.0, fuel_ - burnt);
}

void FuelManager::RefuelBoat(float val) {
    fuel_ = std::min(fuel_ + val, double(maxFuel));
}

void FuelManager::RefuelSOSBoat() {
    if (fuel_ < fuelForSOS) fuel_ = fuelForSOS;
}

} // namespace portolan
