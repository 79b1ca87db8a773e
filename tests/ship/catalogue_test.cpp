/*
 * Pins down the ship catalogue: its rows and their order, prices, capacities, lookups by ship and
 * category, and the names of the ships. The tests read the one static list through
 * BoatCharacteristicList and need no engine. The later ones cover values outside the enumerations,
 * parsing names back to ships, and loading a tuning record that sets only some of its fields.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/log.h"
#include "platform/services/save_package.h"
#include "ship/boat_properties.h"
#include "state/boat_characteristic.h"

namespace portolan {
namespace {

using List = BoatCharacteristicList;
using N = BoatName;

TEST(Catalogue, EveryShipHasExactlyOneRowInTableOrder) {
    const auto& rows = List::boatCharacteristicList();
    ASSERT_EQ(rows.size(), 11u);
    // A multiset keeps duplicates, so a ship listed twice gives a count of 2 and fails; a plain
    // set would hide it.
    std::multiset<N> names;
    for (const auto& row : rows)
        names.insert(row.boatName);
    for (int i = 0; i < EnumValueCount(N{}); ++i)
        EXPECT_EQ(names.count(N(i)), 1u) << ToString(N(i));

    const N order[] = {N::Tanker_Ship_0,    N::Tanker_Ship_2,    N::Tanker_Ship_3,   N::Tanker_Ship_4,
                       N::Cruise_Ship_2,    N::Cruise_Ship_3,    N::Cruise_Ship_4,   N::Container_Ship_0,
                       N::Container_Ship_2, N::Container_Ship_3, N::Container_Ship_5};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].boatName, order[i]) << i;
    EXPECT_EQ(&List::boatCharacteristicList(), &rows) << "one list for the whole run";
}

TEST(Catalogue, ConstructorTakesCapacityBeforeTheCurrencyFlagAndPrice) {
    // The numbers are all different, because swapped integer arguments would still compile and
    // only the field checks below could reveal them.
    const BoatCharacteristic row(N::Cruise_Ship_3, BoatCategory::Cruise, 20000, 56, 3500, 260, 35000, false, 15000000);
    EXPECT_EQ(row.range, 20000);
    EXPECT_EQ(row.topSpeed, 56);
    EXPECT_EQ(row.cargoCapacity, 3500);
    EXPECT_EQ(row.length, 260);
    EXPECT_EQ(row.weight, 35000);
    EXPECT_FALSE(row.priceInCoins);
    EXPECT_EQ(row.price, 15000000);
}

TEST(Catalogue, OnlyTheThreeFlagshipsAreSoldForCredits) {
    struct Case {
        N boat;
        bool forCredits;
        int price;
    };
    const Case cases[] = {{N::Tanker_Ship_4, true, 2000},
                          {N::Cruise_Ship_4, true, 1800},
                          {N::Container_Ship_5, true, 2100},
                          {N::Tanker_Ship_0, false, 1000000},
                          {N::Container_Ship_3, false, 18000000}};
    for (const auto& c : cases) {
        const BoatCharacteristic* row = List::GetCharacteristic(c.boat);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->priceInCoins, c.forCredits) << ToString(c.boat);
        EXPECT_EQ(row->price, c.price) << ToString(c.boat);
    }
    // The table above samples five ships, so the flags of all rows are added up as 0 or 1 to catch
    // a further ship sold for credits.
    int flagged = 0;
    for (const auto& row : List::boatCharacteristicList())
        flagged += row.priceInCoins;
    EXPECT_EQ(flagged, 3);
}

TEST(Catalogue, ShipsOfACategoryComeSmallestFirst) {
    EXPECT_EQ(List::GetBoats(BoatCategory::Tanker),
              (std::vector<N>{N::Tanker_Ship_0, N::Tanker_Ship_2, N::Tanker_Ship_3, N::Tanker_Ship_4}));
    EXPECT_EQ(List::GetBoats(BoatCategory::Container),
              (std::vector<N>{N::Container_Ship_0, N::Container_Ship_2, N::Container_Ship_3, N::Container_Ship_5}));
    EXPECT_EQ(List::GetBoats(BoatCategory::Cruise),
              (std::vector<N>{N::Cruise_Ship_2, N::Cruise_Ship_3, N::Cruise_Ship_4}));
}

TEST(Catalogue, CapacityRangesGiveAPrizeFactorFromOneToTwo) {
    struct Case {
        BoatCategory category;
        int minimum;
        int maximum;
        N smallest;
        N largest;
    };
    const Case cases[] = {
        {BoatCategory::Tanker, 30000, 120000, N::Tanker_Ship_0, N::Tanker_Ship_4},
        {BoatCategory::Container, 1800, 18300, N::Container_Ship_0, N::Container_Ship_5},
        {BoatCategory::Cruise, 1500, 4200, N::Cruise_Ship_2, N::Cruise_Ship_4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.category)));
        const int lo = List::GetMinCapacity(c.category);
        const int hi = List::GetMaxCapacity(c.category);
        EXPECT_EQ(lo, c.minimum);
        EXPECT_EQ(hi, c.maximum);
        ASSERT_GT(hi, lo) << "the prize factor divides by this span";
        // Places a capacity linearly between the category's smallest and largest. A tanker of
        // 75000 would get 1 + 45000 / 90000 = 1.5. The conversion to double matters, since integer
        // division would give 1 for all but the largest ship.
        auto factor = [&](N boat) { return 1.0 + double(List::GetBoatCapacity(boat) - lo) / double(hi - lo); };
        EXPECT_DOUBLE_EQ(factor(c.smallest), 1.0);
        EXPECT_DOUBLE_EQ(factor(c.largest), 2.0);
        for (N boat : List::GetBoats(c.category)) {
            EXPECT_GE(factor(boat), 1.0);
            EXPECT_LE(factor(boat), 2.0);
        }
    }
    EXPECT_EQ(List::GetBoatCapacity(N::Container_Ship_5), 18300);
}

TEST(Catalogue, ValuesOutsideTheEnumerationsAreLoggedNotFatal) {
    // Keeps the expected messages off the console. The checks below are all EXPECT, which carries
    // on after a failure, so the last line still switches the console back on.
    Log::SetConsoleEnabled(false);
    LogCapture log;
    EXPECT_EQ(List::GetBoatCapacity(N(99)), 0);
    EXPECT_EQ(List::GetMinCapacity(BoatCategory(7)), 0);
    EXPECT_EQ(List::GetMaxCapacity(BoatCategory(7)), 0);
    EXPECT_TRUE(List::GetBoats(BoatCategory(7)).empty());
    EXPECT_EQ(List::GetCharacteristic(N(-1)), nullptr);
    // The eleven ships have the values 0 to 10, so 11 is the first one outside.
    EXPECT_EQ(ToString(N(11)), "");
    // Six lookups fail above but only three lines are logged, so some of them report the miss
    // through their return value alone.
    EXPECT_EQ(log.Lines().size(), 3u);
    Log::SetConsoleEnabled(true);
}

TEST(Catalogue, ShipNamesParseBackToTheirMembers) {
    for (int i = 0; i < EnumValueCount(N{}); ++i) {
        const std::string name(ToString(N(i)));
        EXPECT_EQ(Parse<BoatName>(name), N(i));
        std::string lower = name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // The second argument makes the match ignore case. Ship names contain capitals, so the
        // lower-case form must fail when it is false.
        EXPECT_EQ(Parse<BoatName>(lower, true), N(i));
        EXPECT_EQ(Parse<BoatName>(lower, false), std::nullopt);
    }
    // The numbers in the ship names have gaps, and a missing one must not fall back to a
    // neighbour.
    EXPECT_EQ(Parse<BoatName>("Tanker_Ship_1", true), std::nullopt);
    EXPECT_EQ(Parse<BoatName>("", true), std::nullopt);
}

TEST(Catalogue, TuningAssetKeepsClassDefaultsForValuesItDoesNotSet) {
    // Sets two fields only. Both values are exact in binary, so the checks can use plain equality.
    const std::string asset = R"({"maxEnginePower":2400.5,"rudderAngleTime":3})";
    BoatProperties tuning;
    std::string error;
    // Decoding writes into the existing object, so a field missing from the text keeps the value
    // its constructor gave it.
    ASSERT_TRUE(SavePackage::DecodeRecord(SavePackage::EncodeText(asset, false), false, tuning, error)) << error;
    EXPECT_EQ(tuning.maxEnginePower, 2400.5f);
    EXPECT_EQ(tuning.rudderAngleTime, 3.0f);
    EXPECT_EQ(tuning.maxEngineRPM, 10000.0f);
    EXPECT_EQ(tuning.maxReverseEngineRPM, 4000.0f);
    EXPECT_EQ(tuning.engineAccelerationTime, 10.0f);
    EXPECT_EQ(tuning.engineDecreaseTime, 10.0f);
    EXPECT_EQ(tuning.maxRudderRotationAngle, 20.0f);
}

} // namespace
} // namespace portolan
