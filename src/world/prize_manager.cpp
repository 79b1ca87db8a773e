/*
 * Prices a job from its distance and the ship's place in its category's capacity range; the short
 * overload looks up the ship, or a default tanker, and calls the long one.
 */
#include "world/prize_manager.h"

#include <cmath>
#include <cstdint>

#include "common/player_state_lookup.h"
#include "state/boat_characteristic.h"
#include "state/game_status_tracker.h"

namespace portolan {

int PrizeManager::GetPrize(float distance, bool fake, int minCapacity, int maxCapacity, int capacity) {
    double factor = 1;
    // Runs from 1 at minCapacity to 2 at maxCapacity: 200 within 100 to 300 gives 1.5.
    if (maxCapacity != minCapacity)
        factor = 1.0 / double(maxCapacity - minCapacity) * double(capacity - minCapacity) + 1;
    if (fake) factor *= 1.5;
    // The product in single precision, as the offers store their distances, so 1234.5 x 1600 stays whole.
    const float amount = distance * 800.0f * float(factor);
    // Both limits come before the integer conversion, which could not represent NaN or huge
    // values.
    if (!std::isfinite(amount) || amount <= 0) return 0;
    if (amount >= 2.0e9f) return 2000000000;
    const auto coins = std::int64_t(amount);
    // Rounds down to whole hundreds: 1234567 becomes 1234500.
    return int(coins / 100 * 100);
}

int PrizeManager::GetPrize(float distance, bool fake) {
    BoatName boat = BoatName::Tanker_Ship_0;
    BoatCategory category = BoatCategory::Tanker;
    if (GameStatusTracker* status = FindPlayerState()) {
        boat = status->SelectedBoat();
        category = status->GetBoatCategory();
    }
    return GetPrize(distance, fake, BoatCharacteristicList::GetMinCapacity(category),
                    BoatCharacteristicList::GetMaxCapacity(category), BoatCharacteristicList::GetBoatCapacity(boat));
}

} // namespace portolan
