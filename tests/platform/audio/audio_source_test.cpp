/*
 * Plays sources through a loopback device and judges them by the samples it renders, or through
 * the null backend and judges them by what a RecordingAudioSink heard. A typical test makes a
 * source, starts it, runs frames with Listen and measures loudness or frequency. Time moves only
 * when frames run, 60 to the second, so clip lengths and frame counts have to fit together. After
 * a change of pitch or position, one frame is rendered and thrown away before measuring.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/recording_audio_sink.h"
#include "platform/core/game_object.h"

namespace portolan::testing {
namespace {

// No test may reach for a real sound card; OpenAL Soft reads this before its first call.
const bool quietDrivers = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

class AudioSourceTest : public AudioTest {
protected:
    // The test borrows the returned pointer and must not delete it. A null clip is allowed, as the
    // test of the missing clip shows.
    AudioSource* MakeSource(const char* name, std::shared_ptr<AudioClip> clip) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
};

TEST_F(AudioSourceTest, LoudnessFollowsVolume) {
    auto sine = Sine(440, 2.0f);
    AudioSource* s = MakeSource("Horn", sine);
    s->Play();
    // Listen counts engine frames but Rms skips sample frames: this renders half a second and
    // leaves the first 1000 stereo pairs out of the measure.
    float full = Rms(Listen(30), 0, 1000);
    s->SetVolume(0.5f);
    float half = Rms(Listen(30), 0, 1000);
    ASSERT_GT(full, 0.2f) << "a full-scale sine must be clearly audible";
    EXPECT_NEAR(half / full, 0.5f, 0.02f);
    s->SetMute(true);
    EXPECT_LT(Rms(Listen(10), 0, 1000), 1e-4f);
}

TEST_F(AudioSourceTest, PitchTwoDoublesTheFrequency) {
    // Three seconds are enough: 30 frames at normal pitch use 0.5 s of the clip and 31 at double
    // pitch about 1 s. A clip that ended early would lower the measured frequency.
    auto sine = Sine(440, 3.0f);
    AudioSource* s = MakeSource("Engine", sine);
    s->Play();
    float normal = Frequency(Listen(30), AudioDevice::SampleRate());
    s->SetPitch(2.0f);
    Listen(1); // the change lands on a frame boundary
    float doubled = Frequency(Listen(30), AudioDevice::SampleRate());
    EXPECT_NEAR(normal, 440.0f, 5.0f);
    EXPECT_NEAR(doubled, 880.0f, 10.0f);
}

TEST_F(AudioSourceTest, NonLoopingClipEndsLoopingClipGoesOn) {
    AudioSource* once = MakeSource("Once", Sine(300, 0.25f));
    AudioSource* looped = MakeSource("Looped", Sine(300, 0.25f));
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    EXPECT_TRUE(once->isPlaying());
    // The clip lasts 0.25 s, or 15 frames. After 12 it stands near 0.2 s, and after 6 more it is
    // over while the loop has started again.
    Frames(12);
    EXPECT_GT(once->time(), 0.15f);
    Frames(6);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    Frames(60);
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_LT(Rms(Listen(5), 0), 1e-4f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndOneShotsStopWithTheSource) {
    AudioSource* s = MakeSource("Fx", Sine(500, 1.0f));
    s->Play();
    Frames(12);
    s->Pause();
    // The place is read after Pause, so the 20 silent frames that follow would show up as 0.33 s
    // if time kept running.
    float at = s->time();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(Rms(Listen(20), 0), 1e-4f) << "paused is silent";
    EXPECT_NEAR(s->time(), at, 1e-3f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Frames(3);
    EXPECT_GT(s->time(), at);

    // One-shots mix over the clip at volume × scale and stop with Stop.
    s->Stop();
    s->PlayOneShot(Sine(500, 1.0f), 0.5f);
    float shot = Rms(Listen(20), 0, 1000);
    s->PlayOneShot(Sine(500, 1.0f), 1.0f);
    // The clip itself was stopped above, so isPlaying is true here because of the one-shots alone.
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(Rms(Listen(5), 0), 1e-4f);
    EXPECT_GT(shot, 0.1f);
}

TEST_F(AudioSourceTest, ThreeDSoundsFallWithDistanceAndPanByTheListener) {
    GameObject* ears = GameObject::Create("AudioListener");
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource("Gull", Sine(440, 3.0f));
    s->SetSpatialBlend(1.0f);
    // The source will stand one unit away, exactly this minimum distance, so its loudness serves
    // as the reference for the 1 / distance check.
    s->SetMinDistance(1.0f);
    s->transform().SetPosition({1, 0, 0}); // starboard, at the reference distance
    s->Play();
    auto near = Listen(20);
    float left = Rms(near, 0, 1000), right = Rms(near, 1, 1000);
    EXPECT_GT(right, 2.0f * left) << "a sound to the right is louder on the right";

    s->transform().SetPosition({10, 0, 0});
    Listen(1);
    auto far = Listen(20);
    // Ten times the reference distance should leave a tenth of the loudness. Only the right
    // channel is compared, since the direction stays the same.
    EXPECT_NEAR(Rms(far, 1, 1000) / right, 0.1f, 0.02f) << "volume falls as 1 / distance";

    // Turning the listener round puts the sound on the other side.
    ears->transform().SetEulerAngles({0, 180, 0});
    Listen(1);
    auto turned = Listen(20);
    // With the listener turned by 180 degrees the roles of the channels swap: 0 is left and must
    // now be the louder one.
    EXPECT_GT(Rms(turned, 0, 1000), 2.0f * Rms(turned, 1, 1000));

    // A 2D sound ignores all of it.
    s->SetSpatialBlend(0.0f);
    Listen(1);
    auto flat = Listen(20);
    EXPECT_NEAR(Rms(flat, 0, 1000), Rms(flat, 1, 1000), 0.01f);
}

TEST_F(AudioSourceTest, MissingClipLogsAndPlaysAnAudibleBeep) {
    LogCapture log;
    auto clip = AudioClip::LoadResourceOrFallback("Sounds/NoSuchSound");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isFallback());
    EXPECT_TRUE(log.Contains("Sounds/NoSuchSound"));
    AudioSource* s = MakeSource("Popup", clip);
    s->Play();
    EXPECT_GT(Rms(Listen(6), 0), 0.05f);

    log.Clear();
    // The sink starts listening after Popup has played, so it hears just the two requests of the
    // empty source, Play and the null one-shot.
    RecordingAudioSink heard;
    AudioSource* empty = MakeSource("Empty", nullptr);
    empty->Play();
    EXPECT_TRUE(log.Contains("without a clip"));
    EXPECT_GT(Rms(Listen(6), 0), 0.05f);
    empty->PlayOneShot(nullptr);
    ASSERT_EQ(heard.Plays().size(), 2u);
    EXPECT_TRUE(heard.Plays()[0].fallback);
    EXPECT_TRUE(heard.Plays()[1].fallback);
}

TEST_F(AudioSourceTest, NoMoreThanSixteenVoicesSoundAndANewLoudOneTakesTheQuietestPlace) {
    auto tone = Sine(300, 2.0f);
    std::vector<AudioSource*> loops;
    for (int i = 0; i < AudioDevice::kMaxVoices; ++i) {
        AudioSource* s = MakeSource(("Loop" + std::to_string(i)).c_str(), tone);
        s->SetLoop(true);
        // The volumes rise in steps of 0.02 from 0.5, so the order in which voices would be given
        // up is never a tie.
        s->SetVolume(0.5f + 0.02f * float(i)); // loop 0 is the quietest
        s->Play();
        loops.push_back(s);
    }
    ASSERT_EQ(AudioDevice::PlayingVoices(), AudioDevice::kMaxVoices);

    // Quieter than everything that sounds: not played. Restarting a sounding loop needs no room.
    AudioSource* whisper = MakeSource("Whisper", tone);
    whisper->SetVolume(0.1f);
    whisper->Play();
    // A scale of 1 still leaves the one-shot at the source's volume of 0.1, below the quietest
    // loop at 0.5, so it gets no voice either.
    whisper->PlayOneShot(tone, 1.0f);
    EXPECT_FALSE(whisper->isPlaying());
    loops[5]->Play();
    EXPECT_TRUE(loops[5]->isPlaying());

    // A loud one-shot silences the quietest loop, and the count stays at the cap.
    AudioSource* horn = MakeSource("Horn", tone);
    // The horn keeps its default volume and displaces loop 0 at 0.5, while loop 1 at 0.52 must
    // survive.
    horn->PlayOneShot(tone, 1.0f);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_FALSE(loops[0]->isPlaying());
    EXPECT_TRUE(loops[1]->isPlaying());
    Frames(2);
    EXPECT_EQ(AudioDevice::PlayingVoices(), AudioDevice::kMaxVoices);
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesIt) {
    AudioSource* s = MakeSource("Doomed", Sine(440, 2.0f));
    s->SetLoop(true);
    s->Play();
    // The one-shot is a second sound on the same object, so destruction has to silence both.
    s->PlayOneShot(Sine(660, 2.0f));
    Frames(3);
    Destroy(&s->gameObject());
    // One frame passes before listening, so the sound need not stop within the Destroy call
    // itself.
    Frames(1);
    EXPECT_LT(Rms(Listen(5), 0), 1e-4f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectIsEnabled) {
    GameObject* go = GameObject::Create("Ambience");
    // The object is switched off before the component is added, which leaves time to set the clip.
    // Nothing here asks for play on awake, so the test relies on it being the default.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(Sine(200, 1.0f));
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "disabling stops it";

    // Play and PlayOneShot are both refused while the object is off, yet share a single message.
    LogCapture log;
    s->Play();
    s->PlayOneShot(Sine(300, 1.0f));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count("inactive"), 1) << "said once, not on every call";
}

class NullAudioTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ASSERT_TRUE(AudioDevice::Initialize(AudioBackendKind::Null));
    }
    // Later tests get the loopback backend back, after the engine has been torn down.
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        AudioDevice::Initialize(AudioBackendKind::Loopback);
    }
};

TEST_F(NullAudioTest, RecordsWhatItWasAskedToPlayAndKeepsTime) {
    GameObject* go = GameObject::Create("SoundLoaderManager");
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(Sine(440, 0.5f));
    s->SetVolume(0.7f);
    s->SetLoop(true);
    // This request comes before the sink exists and must not appear in its record.
    s->Play();
    {
        RecordingAudioSink heard;
        // Thirty frames at 60 per second give the stamps checked below, frame 30 and 0.5 s.
        Frames(30);
        s->SetPitch(1.5f);
        s->SetMute(true);
        // Muted, so the sink reports volume 0 instead of 0.7 × 0.5 = 0.35. Unmuting before the
        // next Play brings back 0.7.
        s->PlayOneShot(Sine(880, 0.1f), 0.5f);
        s->SetMute(false);
        s->Play();
        const auto& log = heard.Plays();
        ASSERT_EQ(log.size(), 2u) << "only what was asked while the sink listened";
        EXPECT_EQ(heard.Clips(), (std::vector<std::string>{"Sine880", "Sine440"}));
        EXPECT_EQ(log[0].object, "SoundLoaderManager");
        EXPECT_TRUE(log[0].oneShot);
        EXPECT_FALSE(log[0].loop);
        EXPECT_FLOAT_EQ(log[0].volume, 0.0f) << "muted";
        EXPECT_FLOAT_EQ(log[0].pitch, 1.5f);
        EXPECT_EQ(log[0].frame, 30u);
        EXPECT_NEAR(log[0].time, 0.5, 1e-6);
        EXPECT_TRUE(log[1].loop);
        EXPECT_FLOAT_EQ(log[1].volume, 0.7f);
        EXPECT_EQ(heard.Count("Sine440"), 1);
    }
    // Pitch has to return to 1 first: at 1.5, 20 frames would already use up the 0.5 s clip. At 1
    // they reach 0.33 s, and 12 more pass the end at frame 30.
    s->SetPitch(1.0f);
    s->SetLoop(false);
    s->Play();
    Frames(20);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 20.0f / 60.0f, 0.02f);
    Frames(12);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioDeviceTest, OutputDeviceOpensWithTheNullDriverAndSwitchingBackendsKeepsSourcesWorking) {
    Log::SetConsoleEnabled(false);
    // This test has no fixture, so it resets the engine itself before and after.
    Engine::Reset();
    ASSERT_TRUE(quietDrivers);
    EXPECT_TRUE(AudioDevice::Initialize(AudioBackendKind::Device)) << AudioDevice::BackendName();
    GameObject* go = GameObject::Create("Radio");
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(Sine(440, 1.0f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Voices of the old backend are gone; the source makes new ones.
    ASSERT_TRUE(AudioDevice::Initialize(AudioBackendKind::Loopback));
    // The source outlives the switch of backend but its voice does not, so it reports silence
    // until Play is called again.
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Engine::Reset();
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace portolan::testing
