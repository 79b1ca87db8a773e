/*
 * Checks the text and circle fills that ComputeShipFigures gives for chosen ships, then the hours
 * at which HarborLightsOn holds. The unit system is global state in GeneralFunctions, so the
 * fixture sets it to metric before a figures test and restores the earlier setting afterwards. The
 * lights test depends on no units and uses no fixture.
 */
#include <gtest/gtest.h>

#include "common/general_functions.h"
#include "harbor/harbor_lights.h"
#include "harbor/ship_figures.h"

namespace portolan {
namespace {

class ShipFiguresTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GeneralFunctions::GetMetric();
        GeneralFunctions::SetMetric(Metrics::Metric);
    }
    void TearDown() override { GeneralFunctions::SetMetric(saved_); }
    Metrics saved_ = Metrics::Knots;
};

// Fills are shares of a full circle: a speed of 45 on a scale of 120 gives 0.375. The cargo scale
// differs by kind of ship: 30,000 fills 0.15 on a tanker, while 4,200 fills 0.6 on a cruise ship.
struct FigureCase {
    BoatName boat;
    const char* speed;
    float speedFill;
    const char* range;
    float rangeFill;
    const char* cargo;
    float cargoFill;
    float lengthFill;
    float weightFill;
    const char* earnings;
};

TEST_F(ShipFiguresTest, CatalogueFiguresAndRealFills) {
    const FigureCase cases[] = {
        // smallest tanker: factor 1, every circle partly filled (integer division would give 0)
        {BoatName::Tanker_Ship_0, "45", 45.0f / 120, "10,000", 0.2f, "30,000", 0.15f, 105.0f / 500, 0.25f, "x1"},
        {BoatName::Tanker_Ship_2, "48", 0.4f, "18,000", 0.36f, "50,000", 0.25f, 110.0f / 500, 23000.0f / 60000,
         "x1.22"},
        // largest tanker: factor 2
        {BoatName::Tanker_Ship_4, "63", 63.0f / 120, "25,000", 0.5f, "120,000", 0.6f, 0.5f, 35000.0f / 60000, "x2"},
        {BoatName::Cruise_Ship_4, "67", 67.0f / 120, "25,000", 0.5f, "4,200", 0.6f, 290.0f / 500, 40000.0f / 60000,
         "x2"},
        {BoatName::Container_Ship_0, "41", 41.0f / 120, "8,000", 0.16f, "1,800", 0.09f, 0.2f, 16000.0f / 60000, "x1"},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.boat));
        const ShipFigures f = ComputeShipFigures(c.boat);
        EXPECT_EQ(f.topSpeed.value, c.speed);
        EXPECT_EQ(f.topSpeed.unit, "KMH");
        EXPECT_NEAR(f.topSpeed.fill, c.speedFill, 1e-4);
        EXPECT_EQ(f.range.value, c.range);
        EXPECT_NEAR(f.range.fill, c.rangeFill, 1e-4);
        EXPECT_EQ(f.cargo.value, c.cargo);
        EXPECT_NEAR(f.cargo.fill, c.cargoFill, 1e-4);
        EXPECT_NEAR(f.length.fill, c.lengthFill, 1e-4);
        EXPECT_NEAR(f.weight.fill, c.weightFill, 1e-4);
        EXPECT_EQ(f.earnings.value, c.earnings);
    }
}

TEST_F(ShipFiguresTest, FiguresFollowThePlayersUnits) {
    GeneralFunctions::SetMetric(Metrics::Knots);
    const ShipFigures knots = ComputeShipFigures(BoatName::Tanker_Ship_4);
    EXPECT_EQ(knots.topSpeed.unit, "KN");
    // 63 km/h is about 34 knots, so the text has to change while the fill stays near 0.525.
    EXPECT_NE(knots.topSpeed.value, "63");
    EXPECT_EQ(knots.range.unit, " NM");
    // The circle compares like with like: the same share in any unit.
    EXPECT_NEAR(knots.topSpeed.fill, 63.0f / 120, 0.02);
}

TEST(HarborLights, OnFromTwentyOneToBeforeSeven) {
    // The lit span crosses midnight: 21:00 is inside it, 6:59 is still lit and 7:00 is already
    // dark.
    EXPECT_TRUE(HarborLightsOn(21.0f));
    EXPECT_TRUE(HarborLightsOn(6.0f + 59.0f / 60.0f));
    EXPECT_TRUE(HarborLightsOn(0.0f));
    EXPECT_FALSE(HarborLightsOn(7.0f));
    EXPECT_FALSE(HarborLightsOn(20.0f));
    EXPECT_FALSE(HarborLightsOn(12.0f));
}

} // namespace
} // namespace portolan
