#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"
#include "platform/math/quaternion.h"

namespace portolan {

class AudioSource;

enum class AudioBackendKind {
    /// PORTOLAN_AUDIO ("device", "loopback" or "null") if set; else the output device, then the
    /// loopback device, then the silent backend.
    Auto,
    /// The system's default output through OpenAL.
    Device,
    /// OpenAL mixing into memory, one frame's worth per frame (headless runs and tests).
    Loopback,
    /// Nothing is heard; voices still keep time and every play is recorded.
    Null,
};

/// One request to play, as the play sinks hear it.
struct PlayRecord {
    std::string clip;
    std::string object;
    float volume = 0;
    float pitch = 0;
    bool loop = false;
    bool oneShot = false;
    bool spatial = false;
    bool fallback = false;
    uint64_t frame = 0;
    double time = 0; ///< game seconds
};

/// The sound output of the process, an engine system that updates every source's voices after
/// LateUpdate from the active AudioListener and then lets the backend run for the frame's real
/// time. The backend is chosen once (Initialize), or on first use with Auto.
class AudioDevice final : public EngineSystem {
public:
    /// Opens `kind`, falling back towards the silent backend when it cannot; returns whether the
    /// requested kind (or, for Auto, an OpenAL one) is in use. Replaces any open backend.
    static bool Initialize(AudioBackendKind kind = AudioBackendKind::Auto);
    static void Shutdown();
    static bool IsInitialized();
    static AudioBackendKind ActiveKind();
    static const char* BackendName();
    /// The open backend (opening Auto if none is).
    static AudioBackend& Backend();
    /// Changes whenever the backend is replaced; voices of an older one are gone.
    static uint64_t Generation();

    /// Master volume (the listener's), 0 … 1.
    static float MasterVolume();
    static void SetMasterVolume(float volume);
    /// The active listener's position and the rotation that takes world directions into its frame.
    static void ListenerPose(Vector3& position, Quaternion& worldToListener);

    /// Every request to play goes to each sink (RecordingAudioSink in tests); returns an id for
    /// RemovePlaySink.
    using PlaySink = std::function<void(const PlayRecord&)>;
    static int AddPlaySink(PlaySink sink);
    static void RemovePlaySink(int id);
    static bool HasPlaySinks();
    /// Called by sources: stamps the frame and time and hands the record to every sink.
    static void RecordPlay(PlayRecord record);

    /// Loopback only: mix `frames` stereo frames now (interleaved left, right); empty otherwise.
    static std::vector<float> Render(int frames);
    /// Loopback only: keep the audio the frame loop renders, to read with TakeCapture.
    static void SetCapture(bool on);
    static std::vector<float> TakeCapture();
    static int SampleRate();

    /// At most this many voices sound at once, whatever the backend could give.
    static constexpr int kMaxVoices = 16;
    /// Voices sounding now (playing, not paused), over every source.
    static int PlayingVoices();
    /// Called by a source before it starts a new voice at `gain`: true when there is room, if need
    /// be by silencing the quietest voice when it is no louder than the new one; false when every
    /// sounding voice is louder (the new one is not played).
    static bool MakeRoomForVoice(float gain);

    /// Called by clips and sources.
    static void ReleaseClip(uint64_t clipId);
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);

    void EndFrame() override;
    void OnReset() override;

private:
    AudioDevice() = default;
    static AudioDevice& Get();
};

} // namespace portolan
