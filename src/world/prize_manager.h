#pragma once
#include "common/boat_types.h"

namespace portolan {

/// Prices jobs: coins grow with the distance and with the ship's cargo capacity within its category.
class PrizeManager {
public:
    /// Coins a job of `distance` (world units / 10) pays with the selected ship. `fake` marks a job
    /// relabelled for another category or bound for an oil rig, which pays half as much again.
    static int GetPrize(float distance, bool fake);
    /// The same for a ship of `capacity` in a category spanning `minCapacity` ... `maxCapacity`.
    /// A category whose ships all carry the same prices at factor 1.
    static int GetPrize(float distance, bool fake, int minCapacity, int maxCapacity, int capacity);
};

} // namespace portolan
