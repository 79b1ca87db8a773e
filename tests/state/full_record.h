/*
 * Builds the two records, player and game, that the persistence tests save and read back. A test
 * sets a tracker's properties from them and compares the reloaded state with a second, freshly
 * built copy, so both functions must return the same values at each call and keep their numbers
 * within the ranges that the loader accepts.
 */
#pragma once
// A progress record with every field away from its default, as a long-played game has it.
#include "state/saved_game_properties.h"
#include "state/saved_player_properties.h"

namespace portolan::testing_support {

inline SavedPlayerProperties FullPlayerRecord() {
    SavedPlayerProperties p;
    p.totalCredits = 1234;
    p.totalCoins = 98765432;
    p.totalXp = 48211;
    p.allTimeCredits = 5000;
    p.allTimeCoins = 123456789;
    p.jobsDone = 87;
    p.distanceTraveled = 31415.5f;
    // Above 2^53, so reading it through a double would alter the last digits.
    p.gameTime = 638712345678901234;
    // A multiple of 1/8, which a double holds exactly.
    p.realGameTime = 72345.125;
    // One owned boat per ship; fuel starts at the full 1600 and drops by 37.5 each time, so ship 2
    // has 1525.
    for (int i = 0; i < kShipCount; ++i) {
        UpgradeVisual visual;
        visual.bodyColor = {{0.1f * float(i), 0.5f, 0.25f, 1}, {1, 0, 0, 1}, {0.33f, 0.66f, 0.99f, 0.5f}};
        // Even ships carry text outside ASCII, so the encoding is tested along with the fields.
        visual.textBody = {{TextPosition::Body, i % 2 ? "TOLVEK" : "Ωmega ü 船", {255, 255, 255, 255}}};
        visual.currentFlag = FlagsEnum(i * 2);
        visual.ownedFlags = {FlagsEnum::Tolvek, FlagsEnum(i * 2), FlagsEnum::Manchester};
        p.owenedBoats.emplace_back(BoatName(i), visual, 1600.0f - float(i) * 37.5f, 100.0f - float(i));
    }
    // Must be the text form of a known ship, since an unknown name makes SelectedBoat return the
    // default ship.
    p.selectedBoat = "Container_Ship_3";
    p.currentPort = "Palermo";
    p.coinsCurrentBalance = {1500, 200};
    p.creditsCurrentBalance = {30, 70};
    p.coinsPreviousBalance = {900000, 123};
    p.creditsPreviousBalance = {1, 2};
    p.boatTransform = SerializableTransform(12345.5f, 0, -6789.25f, 0, 271.5f, 0, 1, 1, 1);
    p.mapTransform = SerializableTransform(-300, -128, 450.75f, 0, 0, 0, 1, 1, 1);
    p.boatVelocity = {1.25f, 0, -3.5f};
    p.accMainPercent = 0.75f;
    p.accFrontPercent = -0.5f;
    p.accBackPercent = 0.25f;
    p.fuel = 800;
    p.life = 42;
    p.lightsOn = true;
    p.RPM = 4321.5f;
    p.missionXP = 350;
    p.bonusXP = 120;
    p.dockingMode = DockingMode::Captain;
    p.haveSpeedBoost = true;
    p.speedBoostType = SpeedBoostCategory::Credits;
    p.destinationPort = "Bari";
    p.missionCategory = BoatCategory::Container;
    p.prize = 45678;
    p.missionDistance = 1789;
    p.selectMissionPort = "";
    p.timeHolder = {{"RewardedVideo_Time", "-8584967390123456789", "06:00:00"},
                    {"RewardedVideo_Time_Coins", "-8584967390000000000", "00:30:00"},
                    {"RewardedVideo_Time_Dollars", "-8584967391111111111", "01:00:00"}};
    for (int i = 0; i < 12; ++i)
        p.showOneTime.push_back(ShowOneTime(i));
    return p;
}

inline SavedGameProperties FullGameRecord() {
    SavedGameProperties g;
    g.rateSeen = true;
    SettingsProperties s;
    s.soundVolume = 0.6f;
    s.metric = Metrics::Imperial;
    s.defaultDeviceResolution = {2560, 1440};
    s.quality = {QualityLevel::High, QualityLevel::Low};
    s.language = SuportedLanguages::IT;
    s.input = InputOptions::Tilt;
    s.tiltSensitivity = 1.75f;
    // settings is optional and empty in a default record, so it is filled here to have its members
    // written.
    g.settings = s;
    g.numberOfGameEnteries = 57;
    g.playerRate = true;
    g.shareOnFacebook = true;
    g.freeCoinsGived = {FreeCoinsCategory::InstallGame, FreeCoinsCategory::LikeFacebook};
    return g;
}

} // namespace portolan::testing_support
