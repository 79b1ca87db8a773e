/*
 * Keeps the player's progress as one flat value: the purse, the fleet, the ship's state at sea,
 * the job in hand, countdown starts and one-time marks. The member initialisers are the state of a
 * new player. Visit hands every member with its key to a visitor, and many of the numbers with a
 * Range of valid values. A member added to the struct needs its own line in Visit, or equality
 * would compare it while the save file never carried it.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/boat_types.h"
#include "common/state_enums.h"
#include "platform/math/vector.h"
#include "platform/services/save_record_io.h"
#include "state/income_overview.h"
#include "state/my_boat.h"
#include "state/serializable_transform.h"
#include "state/time_holder.h"

namespace portolan {

/// The player's progress; the "Player" save file. Texts hold enumeration member names; an empty
/// text means "none".
struct SavedPlayerProperties {
    int totalCredits = 50;
    int totalCoins = 0;
    int totalXp = 0;
    int allTimeCredits = 0;
    int allTimeCoins = 0;
    int jobsDone = 0;
    float distanceTraveled = 0; ///< world units / 10, summed over completed jobs
    // Needs 64 bits: one day is 864,000,000,000 ticks, far beyond a 32-bit integer.
    std::int64_t gameTime = 0;  ///< in-game clock, 100 ns ticks
    double realGameTime = 0;    ///< seconds of real time spent sailing
    std::vector<MyBoat> owenedBoats;
    std::string selectedBoat;
    std::string currentPort;
    IncomeOverview coinsCurrentBalance;
    IncomeOverview creditsCurrentBalance;
    IncomeOverview coinsPreviousBalance;
    IncomeOverview creditsPreviousBalance;
    SerializableTransform boatTransform;
    // A new map pose lies 128 units below the origin, unrotated and at scale 1, since this
    // constructor sets the position alone.
    SerializableTransform mapTransform{Vector3(0, -128, 0)};
    Vector3 boatVelocity;
    float accMainPercent = 0;
    float accFrontPercent = 0;
    float accBackPercent = 0;
    // Fuel and life start at -1, which no real level can be. Visit passes both without a Range, so
    // this starting value is not declared invalid there.
    float fuel = -1;
    float life = -1;
    bool lightsOn = false;
    float RPM = 0;
    int missionXP = 0;
    int bonusXP = 0;
    DockingMode dockingMode = DockingMode::None;
    bool haveSpeedBoost = false;
    SpeedBoostCategory speedBoostType = SpeedBoostCategory::Coins;
    std::string destinationPort;
    BoatCategory missionCategory = BoatCategory::Tanker;
    int prize = 0;
    int missionDistance = 0;
    std::string selectMissionPort;
    std::vector<TimeHolder> timeHolder;
    std::vector<ShowOneTime> showOneTime;

    bool operator==(const SavedPlayerProperties&) const = default;

    // Valid values, so that a damaged file cannot carry the ship or the purse beyond reason.
    static constexpr save_io::Range kCount{0, 2147483647.0};
    static constexpr save_io::Range kAmount{0, 1e15};
    static constexpr save_io::Range kVelocity{-1e4, 1e4};
    // Engine commands are signed fractions with 0 as the starting value, so both directions need
    // room.
    static constexpr save_io::Range kCommand{-1, 1};
    static constexpr save_io::Range kRevolutions{-1e5, 1e5};

    template <class V> void Visit(V& v) {
        // The upper bound of kCount is the largest 32-bit int, so a number within the range fits
        // these fields without overflow.
        v("totalCredits", totalCredits, kCount);
        v("totalCoins", totalCoins, kCount);
        v("totalXp", totalXp, kCount);
        v("allTimeCredits", allTimeCredits, kCount);
        v("allTimeCoins", allTimeCoins, kCount);
        v("jobsDone", jobsDone, kCount);
        v("distanceTraveled", distanceTraveled, kAmount);
        // The clock goes without a Range, as do the texts, lists and enumerations; nested records
        // state ranges in their own Visit.
        v("gameTime", gameTime);
        v("realGameTime", realGameTime, kAmount);
        v("owenedBoats", owenedBoats);
        v("selectedBoat", selectedBoat);
        v("currentPort", currentPort);
        v("coinsCurrentBalance", coinsCurrentBalance);
        v("creditsCurrentBalance", creditsCurrentBalance);
        v("coinsPreviousBalance", coinsPreviousBalance);
        v("creditsPreviousBalance", creditsPreviousBalance);
        v("boatTransform", boatTransform);
        v("mapTransform", mapTransform);
        v("boatVelocity", boatVelocity, kVelocity);
        v("accMainPercent", accMainPercent, kCommand);
        v("accFrontPercent", accFrontPercent, kCommand);
        v("accBackPercent", accBackPercent, kCommand);
        v("fuel", fuel);
        v("life", life);
        v("lightsOn", lightsOn);
        v("RPM", RPM, kRevolutions);
        v("missionXP", missionXP, kCount);
        v("bonusXP", bonusXP, kCount);
        v("dockingMode", dockingMode);
        v("haveSpeedBoost", haveSpeedBoost);
        v("speedBoostType", speedBoostType);
        v("destinationPort", destinationPort);
        v("missionCategory", missionCategory);
        v("prize", prize, kCount);
        v("missionDistance", missionDistance, kCount);
        v("selectMissionPort", selectMissionPort);
        v("timeHolder", timeHolder);
        v("showOneTime", showOneTime);
    }
};

} // namespace portolan
