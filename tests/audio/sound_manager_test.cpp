/*
 * Checks SoundLoaderManager: one-shot effects, the single fading loop, and registered special
 * sounds that follow the effect volume and pause with the game. Time advances through Frames, so
 * fades are measured in frames of a sixtieth of a second. Plays are counted by a
 * RecordingAudioSink, created just before the calls of interest, while volumes are read from the
 * sources. The last test covers SoundsEffects, which fades its thunder by itself.
 */
#include <gtest/gtest.h>

#include "audio/sound_loader_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_sink.h"
#include "platform/core/game_object.h"
#include "support/headless_engine.h"

namespace portolan {
namespace {

using testing::kFrame;

// Leaves the manager uninitialised, so that each test can pick its own volume or look at the state
// before start-up. The root is kept because the catalogue sits on it beside the manager.
class SoundManagerTest : public testing::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ASSERT_TRUE(AudioDevice::Initialize(AudioBackendKind::Null));
        root = GameObject::Create("GameManager");
        root->AddComponent<AllSounds>();
        manager = root->AddComponent<SoundLoaderManager>();
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        AudioDevice::Initialize(AudioBackendKind::Loopback);
    }
    GameObject* root = nullptr;
    SoundLoaderManager* manager = nullptr;
};

TEST_F(SoundManagerTest, VolumeIsClampedAndSetsBothVolumes) {
    struct Case {
        float asked, expected;
    };
    for (Case c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.5f, 0.5f}}) {
        manager->SetSoundVolume(c.asked);
        EXPECT_FLOAT_EQ(manager->GetFxVolume(), c.expected) << c.asked;
        EXPECT_FLOAT_EQ(manager->GetMusicVolume(), c.expected) << c.asked;
    }
}

TEST_F(SoundManagerTest, EffectsWaitForInitialisationAndPlayAtTheEffectVolume) {
    RecordingAudioSink heard;
    manager->AddFxSound(SoundNames::PopupOpen, false);
    EXPECT_EQ(heard.Plays().size(), 0u) << "silent before the start-up initialises the manager";

    manager->InitializeSoundManager(0.5f);
    // The single play expected next also shows that the earlier request was dropped, not queued
    // until initialisation.
    manager->AddFxSound(SoundNames::PopupOpen, false);
    ASSERT_EQ(heard.Plays().size(), 1u);
    EXPECT_EQ(heard.Plays()[0].clip.find("PopupOpen") != std::string::npos, true) << heard.Plays()[0].clip;
    EXPECT_TRUE(heard.Plays()[0].oneShot);
    EXPECT_NEAR(heard.Plays()[0].volume, 0.5f, 1e-4f) << "the effect volume applies once";
}

TEST_F(SoundManagerTest, MissingCatalogueEntryIsLoggedAndNotPlayed) {
    manager->InitializeSoundManager(1);
    AllSounds* all = root->GetComponent<AllSounds>();
    // Two ways to be missing: this entry names a clip that does not exist, and the shortened table
    // ends before the radio voices, so the index of RadioVoice_3 lies past its end.
    all->soundStructure[size_t(SoundNames::PopupClose)].soundNameString = "NoSuchSound";
    all->soundStructure.resize(size_t(SoundNames::RadioVoice_1));
    RecordingAudioSink heard;
    manager->AddFxSound(SoundNames::PopupClose, false);
    manager->AddFxSound(SoundNames::RadioVoice_3, false);
    EXPECT_EQ(heard.Plays().size(), 0u);
}

TEST_F(SoundManagerTest, HarborLoopFadesInOverOneAndAHalfSecondsAndOutWithinHalfASecond) {
    manager->InitializeSoundManager(1);
    RecordingAudioSink heard;
    SoundLoaderManager::FadeInHarborLoop(); // as the title and the harbor ask for it
    // The clip name comes from the first recorded play; the check for an empty list avoids
    // indexing into it when nothing was played.
    ASSERT_EQ(heard.Count(heard.Plays().empty() ? "" : heard.Plays()[0].clip), 1);
    EXPECT_TRUE(heard.Plays()[0].loop);
    AudioSource* loop = manager->LoopSource();
    EXPECT_FLOAT_EQ(loop->volume(), 0);
    Frames(45); // 0.75 s: half way
    EXPECT_NEAR(loop->volume(), 0.5f, 0.03f);
    // Now 91 frames have run, one more than the 90 that make up 1.5 s.
    Frames(46);
    EXPECT_GE(loop->volume(), 1.0f);

    manager->FadeOutLoop();
    int frames = 0;
    // The limit of 100 frames ends the loop even if the volume never gets to zero; the check after
    // it then fails.
    while (loop->volume() > 0 && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(loop->volume(), 0);
    EXPECT_LE(frames * kFrame, 0.5f) << "silent within the fade-out time";
    // The lower bound, 24 frames, catches a loop that is cut off instead of faded.
    EXPECT_GE(frames * kFrame, 0.4f);
}

TEST_F(SoundManagerTest, LoopWithoutFadeStartsAtOnceAtTheLoopVolume) {
    manager->InitializeSoundManager(0.8f);
    manager->AddLoopSound(SoundNames::HarborSound, false, true);
    EXPECT_FLOAT_EQ(manager->LoopSource()->volume(), 0.8f);
    // A few frames more show that no fade starts late and moves the volume.
    Frames(5);
    EXPECT_FLOAT_EQ(manager->LoopSource()->volume(), 0.8f);
}

TEST_F(SoundManagerTest, SameLoopAgainRestartsFromSilence) {
    manager->InitializeSoundManager(1);
    manager->AddLoopSound(SoundNames::HarborSound, true, true);
    // Two seconds, longer than the fade-in, so the loop is at full volume before it is asked for
    // again.
    Frames(120);
    RecordingAudioSink heard;
    manager->AddLoopSound(SoundNames::HarborSound, true, true);
    EXPECT_EQ(heard.Plays().size(), 1u);
    EXPECT_FLOAT_EQ(manager->LoopSource()->volume(), 0);
    // Half a second of a 1.5 s fade should reach about 0.33, well clear of the bound of 0.2.
    Frames(30);
    EXPECT_GT(manager->LoopSource()->volume(), 0.2f);
}

TEST_F(SoundManagerTest, SpecialSoundsFollowTheEffectVolumeOnceAndPauseWithTheGame) {
    manager->InitializeSoundManager(1);
    SpecialSounds sound(manager->LoadSoundByName("RainExterior", "Sounds"), &root->transform(), 0.2f, 0.8f, 1, 1);
    manager->AddSpecialSound(sound, true);
    sound.SetVolume(0.8f);
    EXPECT_TRUE(sound.IsPlaying());
    manager->SetSoundVolume(0.5f);
    Frames(1);
    // 0.8 * 0.5 = 0.4. Applying the effect volume twice would give 0.2.
    EXPECT_NEAR(sound.GetVolume(), 0.4f, 1e-4f);
    manager->PauseAllSounds();
    EXPECT_FALSE(sound.IsPlaying());
    manager->ResumeAllSounds();
    EXPECT_TRUE(sound.IsPlaying());
    // The sound is a local that ends with this test while the manager lives until TearDown, so it
    // is taken off the manager first.
    manager->RemoveSpecialSound(sound);
}

TEST_F(SoundManagerTest, ThunderEffectFadesToItsMaximumAndIgnoresRepeats) {
    manager->InitializeSoundManager(1);
    GameObject* weather = GameObject::Create("Weather");
    SoundsEffects* effects = weather->AddComponent<SoundsEffects>();
    Frames(1);
    SpecialSounds* thunder = effects->Entry(SoundEffectType::Thunder);
    ASSERT_NE(thunder, nullptr);
    EXPECT_FALSE(thunder->IsPlaying());
    effects->StopSound(SoundEffectType::Thunder); // silent: nothing to do
    RecordingAudioSink heard;
    effects->PlaySound(SoundEffectType::Thunder, 1);
    // The repeat comes while the sound is already playing and must not start the clip again.
    effects->PlaySound(SoundEffectType::Thunder, 1);
    EXPECT_EQ(heard.Plays().size(), 1u);
    // Two seconds are enough for the fade to finish at 0.5, the ceiling for this effect even at
    // full strength. The stop below fades as well, so it gets the same time before the sound is
    // expected to have ended.
    Frames(120);
    EXPECT_NEAR(thunder->GetVolume(), 0.5f, 1e-4f);
    effects->StopSound(SoundEffectType::Thunder);
    Frames(120);
    EXPECT_FALSE(thunder->IsPlaying());
}

} // namespace
} // namespace portolan
