#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/audio_backend.h"

namespace portolan {

/// OpenAL Soft, either on the system's output device or on a loopback device that mixes into
/// memory when asked (headless runs and tests: the frame loop renders each frame's worth).
/// Sources are listener-relative; the device computes distance and direction itself.
class OpenAlBackend final : public AudioBackend {
public:
    enum class Mode { Device, Loopback };
    /// nullptr, with the reason in `error`, when OpenAL cannot open.
    static std::unique_ptr<OpenAlBackend> Open(Mode mode, std::string& error);
    ~OpenAlBackend() override;

    const char* Name() const override { return mode_ == Mode::Device ? "openal" : "openal-loopback"; }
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
    void SetMasterGain(float gain) override;
    void ReleaseClip(uint64_t clipId) override;
    void Advance(float seconds) override;
    std::vector<float> Render(int frames) override;
    void SetCapture(bool on) override;
    std::vector<float> TakeCapture() override;
    int SampleRate() const override { return sampleRate_; }

private:
    OpenAlBackend() = default;
    unsigned BufferFor(const AudioClip& clip);
    unsigned SourceOf(VoiceId voice) const;

    Mode mode_ = Mode::Device;
    void* device_ = nullptr;
    void* context_ = nullptr;
    void* renderSamples_ = nullptr;
    int sampleRate_ = 44100;
    double pendingFrames_ = 0;
    bool capture_ = false;
    std::vector<float> captured_;
    std::unordered_map<VoiceId, unsigned> sources_;
    std::unordered_map<uint64_t, unsigned> buffers_;
    VoiceId next_ = 1;
};

} // namespace portolan
