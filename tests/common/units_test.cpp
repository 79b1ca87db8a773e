// The unit functions: every conversion and label in each unit system, truncation toward zero, the
// pressure's rounding, and values the physics can throw at them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/general_functions.h"

using namespace portolan;

namespace {

// One conversion to check: `value` is in the metric unit (km, km/h, m or t), `expected` is the
// whole number left after conversion and truncation, and `what` names the row when it fails.
struct UnitCase {
    const char* what;
    Metrics metric;
    float value;
    int expected;
};

class UnitsTest : public ::testing::Test {
protected:
    // The unit system is shared by the whole process, so a test that changes it must not pass its
    // choice on to the next one.
    void TearDown() override { GeneralFunctions::SetMetric(Metrics::Knots); }
};

// The unit system is passed as an argument here, so the rows do not depend on the one in force.
// Rows just below a whole number tell truncation from rounding: 1000 km / 1.852 = 539.96 must give
// 539, and 100 km/h / 1.852 = 53.996 must give 53.
TEST_F(UnitsTest, DistanceSpeedAltitudeAndWeightConvertAndTruncate) {
    using F = int (*)(float, Metrics);
    const struct {
        F function;
        UnitCase c;
    } cases[] = {
        {GeneralFunctions::GetDistance, {"10 km in knots", Metrics::Knots, 10, 5}},
        {GeneralFunctions::GetDistance, {"10 km imperial", Metrics::Imperial, 10, 6}},
        {GeneralFunctions::GetDistance, {"10 km metric", Metrics::Metric, 10, 10}},
        {GeneralFunctions::GetDistance, {"1000 km in knots", Metrics::Knots, 1000, 539}},
        {GeneralFunctions::GetDistance, {"9.99 km metric truncates", Metrics::Metric, 9.99f, 9}},
        {GeneralFunctions::GetDistance, {"-10 km truncates toward zero", Metrics::Imperial, -10, -6}},
        {GeneralFunctions::GetSpeed, {"100 km/h in knots", Metrics::Knots, 100, 53}},
        {GeneralFunctions::GetSpeed, {"100 km/h in mph", Metrics::Imperial, 100, 62}},
        {GeneralFunctions::GetSpeed, {"100 km/h metric", Metrics::Metric, 100, 100}},
        {GeneralFunctions::GetSpeed, {"1 km/h in knots is 0", Metrics::Knots, 1, 0}},
        {GeneralFunctions::GetAltitude, {"100 m in feet", Metrics::Imperial, 100, 328}},
        {GeneralFunctions::GetAltitude, {"100 m in feet with knots", Metrics::Knots, 100, 328}},
        {GeneralFunctions::GetAltitude, {"100 m metric", Metrics::Metric, 100, 100}},
        {GeneralFunctions::GetWeight, {"1000 t in US tons", Metrics::Imperial, 1000, 1102}},
        {GeneralFunctions::GetWeight, {"1000 t in US tons with knots", Metrics::Knots, 1000, 1102}},
        {GeneralFunctions::GetWeight, {"1000 t metric", Metrics::Metric, 1000, 1000}},
    };
    for (const auto& [function, c] : cases)
        EXPECT_EQ(function(c.value, c.metric), c.expected) << c.what;
}

// The label functions take no unit system and read the one in force, so each row sets it before
// asking.
TEST_F(UnitsTest, LabelsFollowTheUnits) {
    const struct {
        Metrics metric;
        const char *distance, *speed, *altitude, *weight, *pressure;
    } cases[] = {
        {Metrics::Metric, " KM", "KMH", " m", "T", "mmHg"},
        {Metrics::Imperial, " MI", "MPH", " ft", "T", "inHg"},
        {Metrics::Knots, " NM", "KN", " ft", "T", "inHg"},
    };
    for (const auto& c : cases) {
        GeneralFunctions::SetMetric(c.metric);
        EXPECT_EQ(GeneralFunctions::GetDistanceUnit(), c.distance);
        EXPECT_EQ(GeneralFunctions::GetSpeedUnit(), c.speed);
        EXPECT_EQ(GeneralFunctions::GetAltitudeUnit(), c.altitude);
        EXPECT_EQ(GeneralFunctions::GetWeightUnit(), c.weight);
        EXPECT_EQ(GeneralFunctions::GetAtmosphericPressureUnit(), c.pressure);
    }
    // Cargo labels depend on the boat category; they are read with Knots still in force from the
    // last row.
    EXPECT_EQ(GeneralFunctions::GetCargoUnit(BoatCategory::Tanker), "DWT");
    EXPECT_EQ(GeneralFunctions::GetCargoUnit(BoatCategory::Container), "TAU");
    EXPECT_EQ(GeneralFunctions::GetCargoUnit(BoatCategory::Cruise), "PAS");
}

// Switching between two systems with the same 10 km, 6 and then 5, shows that the setting is read
// at each call and not kept from the first.
TEST_F(UnitsTest, TheOneArgumentFormsUseTheUnitsInForce) {
    GeneralFunctions::SetMetric(Metrics::Imperial);
    EXPECT_EQ(GeneralFunctions::GetDistance(10), 6);
    EXPECT_EQ(GeneralFunctions::GetSpeed(100), 62);
    GeneralFunctions::SetMetric(Metrics::Knots);
    EXPECT_EQ(GeneralFunctions::GetDistance(10), 5);
    EXPECT_EQ(GeneralFunctions::GetMetric(), Metrics::Knots);
}

// 760 mmHg / 25.4 = 29.921 inHg, which becomes 29.92. Metric values pass through unchanged, as
// 1013.25 shows, and the result stays a float, unlike the other conversions.
TEST_F(UnitsTest, PressureIsRoundedToTwoDecimals) {
    EXPECT_FLOAT_EQ(GeneralFunctions::GetAtmosphericPressure(760, Metrics::Imperial), 29.92f);
    EXPECT_FLOAT_EQ(GeneralFunctions::GetAtmosphericPressure(760, Metrics::Knots), 29.92f);
    EXPECT_FLOAT_EQ(GeneralFunctions::GetAtmosphericPressure(760, Metrics::Metric), 760.0f);
    EXPECT_FLOAT_EQ(GeneralFunctions::GetAtmosphericPressure(1013.25f, Metrics::Metric), 1013.25f);
    EXPECT_FLOAT_EQ(GeneralFunctions::GetAtmosphericPressure(0, Metrics::Imperial), 0.0f);
}

// Converting NaN or a float beyond the range of int is undefined behaviour in C++, so the
// functions must settle these cases before the cast: NaN gives 0, and anything too large or too
// small gives the nearest int limit. 1e12 shows that finite values are clamped too, as int ends
// near 2.1e9.
TEST_F(UnitsTest, WildValuesStayInsideInt) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(GeneralFunctions::GetSpeed(std::nanf(""), Metrics::Knots), 0);
    EXPECT_EQ(GeneralFunctions::GetSpeed(inf, Metrics::Metric), std::numeric_limits<int>::max());
    EXPECT_EQ(GeneralFunctions::GetDistance(-inf, Metrics::Imperial), std::numeric_limits<int>::min());
    EXPECT_EQ(GeneralFunctions::GetDistance(1e12f, Metrics::Metric), std::numeric_limits<int>::max());
}

} // namespace
