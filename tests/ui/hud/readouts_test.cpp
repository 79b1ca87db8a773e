/*
 * Feeds the console known ship states and checks what its texts, bars, lamps and buttons then
 * show. Most tests open the console, push a state in through Update or UpdateInterface, and read
 * the widgets straight back. The tables of cases run against a single console, so each case also
 * has to undo what the case before it left on screen. The lever test goes the other way as well,
 * from a moved slider to the command it produces.
 */
#include "hud_fixture.h"
#include "input/acceleration_script.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_texts.h"
#include "ui/hud/throttle_lever.h"

namespace portolan::hud_testing {
namespace {

// Replaces the whole settings record with a default one that differs only in its unit, so a
// setting made earlier in the same test is lost.
void SetMetric(GameStatusTracker& status, Metrics metric) {
    SettingsProperties settings;
    settings.metric = metric;
    status.savedGameProperties.settings = settings;
}

TEST_F(HudTest, SpeedShowsFiveTimesTheSpeedConvertedWithItsUnit) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    // The speed is truncated twice, first as whole km/h and again after conversion. 4.1 tells this
    // apart from truncating once: 4.1 x 5 = 20.5, and 20.5 x 0.539957 = 11.07 would show 11, not
    // the 10 expected here.
    struct Case {
        float speed;
        Metrics metric;
        const char* text;
    } cases[] = {
        {4.1f, Metrics::Knots, "10\nKN"},      // 20 km/h x 0.539957 = 10.8, truncated
        {4.1f, Metrics::Metric, "20\nKMH"},    // the integer part of 20.5
        {10.0f, Metrics::Imperial, "31\nMPH"}, // 50 x 0.621371 = 31.07
        {0.0f, Metrics::Knots, "0\nKN"},       {0.19f, Metrics::Metric, "0\nKMH"}, // 0.95 truncates to 0
    };
    for (const Case& c : cases) {
        SetMetric(*status, c.metric);
        Update(*hud, c.speed);
        EXPECT_EQ(hud->speedText->text(), c.text) << c.speed;
    }
}

TEST_F(HudTest, RpmIsTheTruncatedMagnitudeAndLedsFollowTheCommands) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    // The first three arguments are the commands of the main, front and back engine, the fifth to
    // seventh their RPM. They disagree on purpose: the main engine turns at -1234.9 with a command
    // of 0, and the front one is commanded 0.01 while its RPM reads 0, so a lamp driven by RPM
    // would fail.
    hud->UpdateInterface(0, 0.01f, -0.3f, 0, -1234.9f, 0.7f, 2500.2f, 1600, 100, true, false);
    EXPECT_EQ(hud->mainEngine.rpm->text(), "1234");
    EXPECT_EQ(hud->frontEngine.rpm->text(), "0");
    EXPECT_EQ(hud->backEngine.rpm->text(), "2500");
    // Exactly zero is stop; anything else, however small, is running.
    EXPECT_EQ(hud->mainEngine.leverLED->sprite.texture, HudIcons::LedStop().texture);
    EXPECT_EQ(hud->frontEngine.leverLED->sprite.texture, HudIcons::LedMove().texture);
    EXPECT_EQ(hud->backEngine.leverLED->sprite.texture, HudIcons::LedMove().texture);
    // The second state reverses two lamps, main from stop to running and front from running to
    // stop, which shows that a lamp is set on each update and does not latch.
    hud->UpdateInterface(0.5f, 0, 0, 0, 0, 0, 0, 1600, 100, true, false);
    EXPECT_EQ(hud->mainEngine.leverLED->sprite.texture, HudIcons::LedMove().texture);
    EXPECT_EQ(hud->frontEngine.leverLED->sprite.texture, HudIcons::LedStop().texture);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast.
    EXPECT_EQ(EngineProperties::RpmText(std::nanf("")), "0");
}

// The order reads the RPM the way a telegraph would: which way and how much of full power.
TEST_F(HudTest, EngineOrdersShowDirectionAndShareOfFullPower) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    // The first number is the idle RPM, at which the main engine reads STOP, and the last the
    // astern RPM that reads 100%. Ahead has its own scale: measured against 3766, an RPM of 3100
    // would read about 80%, not 50%.
    hud->SetEngineRanges({100, 6000, 3766});
    struct Case {
        float rpm, frontRpm, backRpm;
        const char *main, *front, *back;
    } cases[] = {
        {100, 0, 0, "STOP", "STOP", "STOP"},                              // idle is stopped
        {3100, 300, -150, "AHEAD 50%", "STARBOARD 50%", "PORT 25%"},      // thrusters run to 600
        {-3766, -600, 900, "ASTERN 100%", "PORT 100%", "STARBOARD 100%"}, // beyond full is full
        {-60, 2, -1, "STOP", "STOP", "STOP"},                             // within idle, under half a percent
        {std::nanf(""), 0, 0, "STOP", "STOP", "STOP"},
    };
    // The NaN case has to stay last, because the check after the loop reads the "0" it leaves in
    // the main RPM text. The thruster figures are plain shares of 600: 300 gives 50%, 150 gives
    // 25%, and 2 gives 0.33%, which counts as stopped.
    for (const Case& c : cases) {
        hud->UpdateInterface(0, 0, 0, 0, c.rpm, c.frontRpm, c.backRpm, 1600, 100, true, false);
        EXPECT_EQ(hud->mainEngine.order->text(), c.main) << c.rpm;
        EXPECT_EQ(hud->frontEngine.order->text(), c.front) << c.frontRpm;
        EXPECT_EQ(hud->backEngine.order->text(), c.back) << c.backRpm;
    }
    // The RPM itself stays beside the order.
    EXPECT_EQ(hud->mainEngine.rpm->text(), "0");
}

TEST_F(HudTest, BarsShowLifeAndFuelAgainstTheirMaxima) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    // Fuel is measured against 1600 and life against 100, so 800 gives 0.5 and 25 gives 0.25.
    Update(*hud, 0, 800, 25);
    EXPECT_FLOAT_EQ(hud->fuelProperties.slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(hud->damageProperties.slider->value(), 0.25f);
    // A hull taken below zero by one hard blow shows empty, a full tank full.
    Update(*hud, 0, 1600, -12);
    EXPECT_FLOAT_EQ(hud->fuelProperties.slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(hud->damageProperties.slider->value(), 0.0f);
    EXPECT_EQ(hud->damageProperties.name->text(), "DAMAGE");
    EXPECT_EQ(hud->fuelProperties.name->text(), "FUEL");
    EXPECT_EQ(hud->mainEngine.name->text(), "MAIN");
}

TEST_F(HudTest, BarsAreColouredByTheStateTheyShowSoAHealthyHullIsNeverRed) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->damageProperties.fill.Get(), nullptr);
    ASSERT_NE(hud->fuelProperties.fill.Get(), nullptr);
    // One sample from each colour band. The cases compare colours exactly, so the colour may not
    // shade within a band: fuel 100 is a level of 0.0625 and must give the very colour of 0.1.
    const Color healthy = ConsumableProperties::StateColor(1);
    const Color warning = ConsumableProperties::StateColor(0.4f);
    const Color critical = ConsumableProperties::StateColor(0.1f);
    EXPECT_NE(healthy, warning);
    EXPECT_NE(warning, critical);
    EXPECT_GT(healthy.g, healthy.r) << "a full bar reads green";
    EXPECT_GT(critical.r, critical.g) << "a nearly empty bar reads red";
    struct Case {
        float fuel, life;
        Color fuelColour, hullColour;
    } cases[] = {
        {1600, 100, healthy, healthy},                                 // undamaged, full tank
        {801, 51, healthy, healthy},                                   // just above half
        {800, 50, warning, warning},                                   // half is the warning
        {400, 25, critical, critical},                                 // a quarter left is critical
        {1600, -12, healthy, critical}, {100, 100, critical, healthy}, // low fuel on a sound hull
    };
    // Both band edges belong to the worse state: 800 of 1600 is already a warning while 801 is
    // healthy, and 25 of 100 is already critical.
    for (const Case& c : cases) {
        Update(*hud, 0, c.fuel, c.life);
        EXPECT_EQ(hud->fuelProperties.fill->color, c.fuelColour) << c.fuel;
        EXPECT_EQ(hud->damageProperties.fill->color, c.hullColour) << c.life;
    }
}

TEST_F(HudTest, LightsPictureFollowsTheShipsLightsAndOtherButtonsFollowThePress) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->hasLightsButton);
    // The last argument is the state of the ship's lights. No press is involved, so the picture
    // has to come from that state alone.
    Update(*hud, 0, 1600, 100, true, true);
    EXPECT_EQ(hud->lightsButtonImage->sprite.texture, hud->lightsButton.downSprite.texture);
    Update(*hud, 0, 1600, 100, true, false);
    EXPECT_EQ(hud->lightsButtonImage->sprite.texture, hud->lightsButton.upSprite.texture);

    GameObject* horn = Named("HornButton");
    auto* hornImage = horn->GetComponent<Image>();
    // No frame runs between the event and the check, so the picture must change inside the event's
    // own handler.
    UserInputManager::TriggerButtonDownEvent(horn, -1);
    EXPECT_EQ(hornImage->sprite.texture, HudIcons::ButtonDown().texture);
    UserInputManager::TriggerButtonUpEvent(horn, -1);
    EXPECT_EQ(hornImage->sprite.texture, HudIcons::ButtonUp().texture);
}

TEST_F(HudTest, SteeringControlsFollowTheScheme) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    // Until the scheme is known the tilt layout (no steering controls) shows.
    EXPECT_FALSE(hud->steeringWheelButton->activeSelf());
    EXPECT_FALSE(hud->arrowLeftButton->activeSelf());
    struct Case {
        InputOptions scheme;
        bool wheel, arrows;
    } cases[] = {{InputOptions::Keyboard, false, false},
                 {InputOptions::Wheel, true, false},
                 {InputOptions::Arrows, false, true},
                 {InputOptions::Tilt, false, false}};
    // Wheel comes directly before Arrows and Arrows before Tilt, so each step also proves that the
    // controls of the previous scheme are hidden again.
    for (const Case& c : cases) {
        hud->UpdateInput(c.scheme);
        EXPECT_EQ(hud->steeringWheelButton->activeSelf(), c.wheel) << int(c.scheme);
        EXPECT_EQ(hud->arrowLeftButton->activeSelf(), c.arrows) << int(c.scheme);
        EXPECT_EQ(hud->arrowRightButton->activeSelf(), c.arrows) << int(c.scheme);
    }
    // Objects are looked up by these names; the voyage test presses TurnLeft and TurnRight this
    // way, so renaming one breaks it.
    EXPECT_EQ(hud->steeringWheelButton->name(), "SteeringWheel");
    EXPECT_EQ(hud->arrowLeftButton->name(), "TurnLeft");
    EXPECT_EQ(hud->arrowRightButton->name(), "TurnRight");
}

TEST_F(HudTest, LeversCarryTheCommandBothWays) {
    InGameInterface* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    AccelerationScript* main = hud->GetMainEngienScript();
    ASSERT_NE(main, nullptr);
    main->Initialize(0);
    auto* slider = main->gameObject().GetComponent<Slider>();
    // The player drags the lever: the command follows.
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(main->GetInput(), 0.5f);
    // Something else sets the command (keys, a stop): the lever follows.
    main->SetInput(-0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), -0.3f);
    // Released inside the dead zone, the lever snaps to stop.
    slider->SetValue(0.15f);
    // The snap belongs to the release: 0.15 is set first, and command and knob are expected at
    // zero only once the pointer is up.
    slider->onPointerUp.Raise(-1);
    EXPECT_FLOAT_EQ(main->GetInput(), 0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    // Locked levers refuse the pointer.
    hud->DisableButtons();
    // The lock is set on the console and gets a frame to reach the slider, in both directions.
    Frames(1);
    EXPECT_FALSE(slider->interactable());
    hud->EnableButtons();
    Frames(1);
    EXPECT_TRUE(slider->interactable());
}

} // namespace
} // namespace portolan::hud_testing
