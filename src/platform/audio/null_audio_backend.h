#pragma once
#include <memory>
#include <unordered_map>

#include "platform/audio/audio_backend.h"

namespace portolan {

/// Plays nothing but keeps each voice's clock, so playing, looping and ending behave as on a
/// device. Used when no OpenAL device can be opened.
class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) override;
    void Apply(VoiceId voice, const VoiceParams& params) override;
    void Play(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    float Offset(VoiceId voice) const override;
    void SetOffset(VoiceId voice, float seconds) override;
    void SetMasterGain(float) override {}
    void Advance(float seconds) override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceParams params;
        VoiceState state = VoiceState::Stopped;
        float offset = 0;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

} // namespace portolan
