/*
 * Drives BoatSounds with an rpm, a distance to port, a flag for being inside and a rain strength,
 * then checks the volumes, pitches and clips that result. The fixture puts the sound catalogue and
 * manager on one object and BoatSounds on a separate ship. A test calls Initialize first and then
 * UpdateSounds or one of the change and damage calls. Results are read from the ship's
 * SpecialSounds entries or from a RecordingAudioSink that logs plays. The last test runs
 * ThunderSound on its own object.
 */
#include <gtest/gtest.h>

#include "audio/boat_sounds.h"
#include "audio/sound_loader_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_sink.h"
#include "platform/core/game_object.h"
#include "support/headless_engine.h"

namespace portolan {
namespace {

// These values are passed straight to BoatSounds::Sound as indexes, so their order has to match
// the order in which BoatSounds numbers its sounds.
enum Index { Engine, Scrape, Hit, Alarm, Ambience, Industry, PortWaves, Rain, Country };

class BoatSoundsTest : public testing::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ASSERT_TRUE(AudioDevice::Initialize(AudioBackendKind::Null));
        GameObject* root = GameObject::Create("GameManager");
        root->AddComponent<AllSounds>();
        manager = root->AddComponent<SoundLoaderManager>();
        // With the manager at full volume, expected values can be compared directly with a sound's
        // own maxVolume.
        manager->InitializeSoundManager(1);
        ship = GameObject::Create("Ship");
        sounds = ship->AddComponent<BoatSounds>();
    }
    void TearDown() override {
        // The base class takes its objects down first, and then the device is switched from the
        // null backend to loopback for whatever runs next.
        HeadlessEngineTest::TearDown();
        AudioDevice::Initialize(AudioBackendKind::Loopback);
    }
    // Dereferences without a check. Sound returns null until Initialize has run, so call this
    // after it.
    SpecialSounds& S(Index i) { return *sounds->Sound(i); }
    SoundLoaderManager* manager = nullptr;
    GameObject* ship = nullptr;
    BoatSounds* sounds = nullptr;
};

TEST_F(BoatSoundsTest, SilentUntilInitialisedThenNineSoundsRegisteredAndStopped) {
    RecordingAudioSink heard;
    // Calls made before Initialize have to be harmless and must not create the sounds as a side
    // effect.
    sounds->UpdateSounds(3000, false, 10, 0);
    sounds->DamageHitSound(true);
    EXPECT_EQ(sounds->Sound(0), nullptr);
    sounds->Initialize(1000, 5000);
    // An assertion rather than an expectation, because the loop below dereferences the entries.
    ASSERT_NE(sounds->Sound(BoatSounds::kSoundCount - 1), nullptr);
    EXPECT_EQ(manager->SpecialSoundCount(), size_t(BoatSounds::kSoundCount));
    for (int i = 0; i < BoatSounds::kSoundCount; ++i)
        EXPECT_FALSE(sounds->Sound(i)->IsPlaying()) << i;
    EXPECT_EQ(sounds->currentSoundPosition(), SoundPosition::Exterior);
    EXPECT_EQ(sounds->currentCountry(), CountryName::France);
}

TEST_F(BoatSoundsTest, EngineVolumeAndPitchFollowTheRpmFromTheStart) {
    sounds->Initialize(1000, 5000);
    SpecialSounds& engine = S(Engine);
    // The ranges are copied before the first update, so the expected values cannot shift if an
    // update were to alter them.
    const float minV = engine.minVolume, maxV = engine.maxVolume, minP = engine.minPitch, maxP = engine.maxPitch;
    ASSERT_LT(minV, maxV) << "the configured ranges are kept from the start";
    ASSERT_LT(minP, maxP);
    struct Case {
        float rpm, fraction;
    };
    // The fraction runs from 0 at rest to 1 at 6000 rpm, which is the sum of the two numbers given
    // to Initialize; 3000 rpm is half way.
    for (Case c : {Case{0, 0}, Case{3000, 0.5f}, Case{6000, 1}}) {
        sounds->UpdateSounds(c.rpm, false, 100, 0);
        EXPECT_TRUE(engine.IsPlaying());
        // No frame runs between the update and this check, so volume and pitch must be in place
        // when UpdateSounds returns.
        EXPECT_NEAR(engine.GetVolume(), minV + (maxV - minV) * c.fraction, 1e-4f) << c.rpm;
        EXPECT_NEAR(engine.GetPitch(), minP + (maxP - minP) * c.fraction, 1e-4f) << c.rpm;
    }
}

TEST_F(BoatSoundsTest, AmbienceByPortDistanceOutsideAndInside) {
    sounds->Initialize(1000, 5000);
    // At distance 30 ambience, port waves and industry each stand at half. The country sound falls
    // off linearly to nothing at 80, so here it has 1 - 30/80 = 0.625 of its maximum.
    sounds->UpdateSounds(0, false, 30, 0);
    EXPECT_NEAR(S(Ambience).GetVolume(), 0.5f * S(Ambience).maxVolume, 1e-4f);
    EXPECT_NEAR(S(PortWaves).GetVolume(), 0.5f * S(PortWaves).maxVolume, 1e-4f);
    EXPECT_NEAR(S(Industry).GetVolume(), 0.5f * S(Industry).maxVolume, 1e-4f);
    EXPECT_NEAR(S(Country).GetVolume(), (1 - 30.0f / 80) * S(Country).maxVolume, 1e-4f);

    // Inside at the same distance, ambience goes to full and the port waves fall silent, while
    // industry keeps its half.
    sounds->UpdateSounds(0, true, 30, 0);
    EXPECT_NEAR(S(Ambience).GetVolume(), S(Ambience).maxVolume, 1e-4f);
    EXPECT_FLOAT_EQ(S(PortWaves).GetVolume(), 0);
    EXPECT_NEAR(S(Industry).GetVolume(), 0.5f * S(Industry).maxVolume, 1e-4f);

    // Beyond 80 the port can no longer be heard, and the open-sea ambience has the full volume.
    sounds->UpdateSounds(0, false, 100, 0);
    EXPECT_FLOAT_EQ(S(Industry).GetVolume(), 0);
    EXPECT_FLOAT_EQ(S(Country).GetVolume(), 0);
    EXPECT_NEAR(S(Ambience).GetVolume(), S(Ambience).maxVolume, 1e-4f);
}

TEST_F(BoatSoundsTest, EffectVolumeAppliesOnce) {
    manager->SetSoundVolume(0.5f);
    sounds->Initialize(1000, 5000);
    // Ambience is at its full maximum inside at this distance, so the effect volume is the one
    // factor left. Applied twice it would give 0.25 instead of 0.5.
    sounds->UpdateSounds(0, true, 30, 0);
    EXPECT_NEAR(S(Ambience).GetVolume(), 0.5f * S(Ambience).maxVolume, 1e-4f);
}

TEST_F(BoatSoundsTest, ClipSwitchesOnlyWhenSomethingChanged) {
    sounds->Initialize(1000, 5000);
    // The sink is created after Initialize, so it records just the plays caused by the calls
    // below, which ask for the state already set.
    RecordingAudioSink heard;
    sounds->ChangeSoundPosition(SoundPosition::Exterior, false);
    sounds->ChangeCountryAudioClip(CountryName::France);
    sounds->ChangeAmbientPortWawesAudioClip(false);
    EXPECT_EQ(heard.Plays().size(), 0u) << "nothing changed, nothing restarts";

    sounds->ChangeSoundPosition(SoundPosition::Interior, true);
    EXPECT_EQ(S(Ambience).audioClip->name().find("AmbientStormWavesInterior") != std::string::npos, true);
    EXPECT_EQ(S(Engine).audioClip->name().find("InteriorEngine") != std::string::npos, true);
    EXPECT_EQ(S(Rain).audioClip->name().find("RainInterior") != std::string::npos, true);

    sounds->ChangeAmbientPortWawesAudioClip(true);
    EXPECT_NE(S(PortWaves).audioClip->name().find("AmbientStormWavesPort"), std::string::npos);
    // Drops the plays of the real switches above, so the count below belongs to the repeated call
    // alone.
    heard.Clear();
    sounds->ChangeAmbientPortWawesAudioClip(true);
    EXPECT_EQ(heard.Plays().size(), 0u) << "the 3-second call does not restart the clip";
    sounds->ChangeAmbientPortWawesAudioClip(false);
    EXPECT_NE(S(PortWaves).audioClip->name().find("AmbientCalmWavesPort"), std::string::npos);

    sounds->ChangeCountryAudioClip(CountryName::Greece);
    EXPECT_NE(S(Country).audioClip->name().find("Country_Greece"), std::string::npos);
}

TEST_F(BoatSoundsTest, RainPlaysInStormAtItsVolume) {
    sounds->Initialize(1000, 5000);
    // Full rain strength is not enough: without the storm clip chosen, rain stays silent. Once it
    // is chosen, strength 0.5 gives half of the maximum volume.
    sounds->UpdateSounds(0, false, 100, 1);
    EXPECT_FALSE(S(Rain).IsPlaying());
    sounds->ChangeAmbientPortWawesAudioClip(true);
    sounds->UpdateSounds(0, false, 100, 0.5f);
    EXPECT_TRUE(S(Rain).IsPlaying());
    EXPECT_NEAR(S(Rain).GetVolume(), 0.5f * S(Rain).maxVolume, 1e-4f);
}

TEST_F(BoatSoundsTest, HitsPlayOnceAndScrapeFollowsTheShallows) {
    sounds->Initialize(1000, 5000);
    RecordingAudioSink heard;
    // No frame passes between the three rounds, so the repeats arrive while the first sounds are
    // still going: one hit and one alarm make 2 plays, not 6.
    for (int i = 0; i < 3; ++i) {
        sounds->DamageHitSound(true);
        sounds->DamageHitAlarmSound(true);
    }
    EXPECT_EQ(heard.Plays().size(), 2u) << "a burst of contacts plays each once";
    sounds->DamageShallowWaterSound(true);
    EXPECT_TRUE(S(Scrape).IsPlaying());
    sounds->DamageShallowWaterSound(false);
    EXPECT_FALSE(S(Scrape).IsPlaying());
    heard.Clear();
    sounds->HornSound();
    sounds->AnchorChainSound();
    sounds->AnchorSplashSound();
    ASSERT_EQ(heard.Plays().size(), 3u);
    for (const PlayRecord& p : heard.Plays())
        EXPECT_TRUE(p.oneShot) << p.clip;
}

TEST_F(BoatSoundsTest, GullsOnlyNearCountryPortsEveryFourToSevenSeconds) {
    sounds->Initialize(1000, 5000);
    RecordingAudioSink heard;
    // Counts the cries since the sink was last cleared, so a count taken after a second trip
    // includes the first.
    auto gullCries = [&] {
        int n = 0;
        for (const PlayRecord& p : heard.Plays())
            if (p.clip.find("Seagull_") != std::string::npos) ++n;
        return n;
    };
    // Sixty frames stand for one second, with one update before each frame as in a running game.
    auto sail = [&](float distance, float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            sounds->UpdateSounds(0, false, distance, 0);
            Frames(1);
        }
    };
    // 50 is still within the 80 at which the country sound is heard, so gulls need a shorter
    // distance than that sound does.
    sail(50, 10);
    EXPECT_EQ(gullCries(), 0) << "too far out for gulls";
    sail(10, 60);
    // Integer division gives 60 / 7 - 1 = 7 cries at the least and 60 / 4 + 1 = 16 at the most.
    EXPECT_GE(gullCries(), 60 / 7 - 1);
    EXPECT_LE(gullCries(), 60 / 4 + 1);
    std::vector<double> times;
    for (const PlayRecord& p : heard.Plays())
        if (p.clip.find("Seagull_") != std::string::npos) times.push_back(p.time);
    for (size_t i = 1; i < times.size(); ++i) {
        // The tolerance of 0.05 s is three frames, as a cry can start only on a frame.
        EXPECT_GE(times[i] - times[i - 1], 4.0 - 0.05);
        EXPECT_LE(times[i] - times[i - 1], 7.0 + 0.05);
    }
    sounds->ChangeCountryAudioClip(CountryName::None);
    heard.Clear();
    sail(5, 20);
    EXPECT_EQ(gullCries(), 0) << "an oil rig has no gulls";
    EXPECT_FLOAT_EQ(S(Country).GetVolume(), 0);
}

TEST_F(BoatSoundsTest, ThunderClapsAtRandomPausesAndNeverEveryFrame) {
    // For a mean of 8 the pauses last 6.7 to 12 s, which gives 60 / 12 = 5 claps at least and 720
    // / 80 + 2 = 11 at most. A mean of 0 falls back on the one-second floor: 30 to 61 claps
    // instead of 3600, one for each frame.
    struct Case {
        float mean;
        int minClaps, maxClaps;
    };
    // 60 s of storm: pauses between mean / 1.2 and mean × 1.5, never below a second.
    for (Case c : {Case{8, 60 / 12, 60 * 12 / 80 + 2}, Case{0, 60 / 2, 61}}) {
        GameObject* storm = GameObject::Create("Storm");
        ThunderSound* thunder = storm->AddComponent<ThunderSound>();
        thunder->waitingTimeToThunderPlay = c.mean;
        Frames(60 * 60);
        EXPECT_GE(thunder->Claps(), c.minClaps) << c.mean;
        EXPECT_LE(thunder->Claps(), c.maxClaps) << c.mean;
        DestroyImmediate(storm);
    }
}

} // namespace
} // namespace portolan
