#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vector.h"

namespace portolan {

class AudioClip;

/// A playing channel of a backend: one clip with its gain, pitch, loop flag and direction.
using VoiceId = uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

/// What a voice sounds like this frame. Attenuation is already in `gain`; `direction` is where the
/// sound comes from in the listener's frame (x right, y up, z ahead); zero means straight ahead.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    Vector3 direction;
};

/// The sound output behind AudioDevice: OpenAL on a real device, OpenAL rendering into memory, or
/// a silent stand-in that keeps the play clock. Voices are made and destroyed by the device.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    /// 0 when no voice can be had.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) = 0;
    virtual void Apply(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Play(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual VoiceState State(VoiceId voice) const = 0;
    /// Seconds into the clip.
    virtual float Offset(VoiceId voice) const = 0;
    virtual void SetOffset(VoiceId voice, float seconds) = 0;
    virtual void SetMasterGain(float gain) = 0;
    /// The clip is gone: free whatever the backend made for it.
    virtual void ReleaseClip(uint64_t /*clipId*/) {}
    /// Real frame time passed (the silent and memory backends move their clocks by it).
    virtual void Advance(float /*seconds*/) {}
    /// Memory rendering only: mixes `frames` stereo frames; empty for other backends.
    virtual std::vector<float> Render(int /*frames*/) { return {}; }
    /// Memory rendering only: keep what Advance renders, to be taken by TakeCapture.
    virtual void SetCapture(bool /*on*/) {}
    virtual std::vector<float> TakeCapture() { return {}; }
    virtual int SampleRate() const { return 44100; }
};

} // namespace portolan
