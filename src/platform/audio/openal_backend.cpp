/*
 * Plays clips through OpenAL, mapping each VoiceId to a source and each clip id to one shared
 * buffer. Open must succeed before any other call, since it makes the context that the AL calls
 * work on. A voice is created, given a clip by SetClip (which uploads the samples on first use),
 * shaped by Apply and then started by Play. In loopback mode no sound is mixed until Advance or
 * Render asks for frames, and Advance can also keep the mix in captured_.
 */
#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace portolan {
namespace {

ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

constexpr int LoopbackRate = 44100;
// Captures stop growing after this many seconds so a forgotten capture cannot eat the memory.
constexpr size_t MaxCaptureSeconds = 120;

} // namespace

// device_ and context_ are filled in only after the context is current. Until then the destructor
// finds null pointers and skips them, so the context failure path has to destroy the context and
// close the device by hand.
std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(Mode mode, std::string& error) {
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->mode_ = mode;
    ALCdevice* device = nullptr;
    std::vector<ALCint> attributes;
    if (mode == Mode::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
            return nullptr;
        }
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        // Kept as a void pointer so the header needs no OpenAL types; Render casts it back before
        // calling.
        b->renderSamples_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !b->renderSamples_) {
            error = "OpenAL loopback functions are missing";
            return nullptr;
        }
        device = openLoopback(nullptr);
        if (!device) {
            error = "cannot open the OpenAL loopback device";
            return nullptr;
        }
        b->sampleRate_ = LoopbackRate;
        // Key and value pairs. Stereo float must match what Render allocates, two floats per
        // frame, because the mixer writes straight into that vector.
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,           ALC_FREQUENCY,   LoopbackRate};
    } else {
        device = alcOpenDevice(nullptr);
        if (!device) {
            error = "cannot open the default OpenAL output device";
            return nullptr;
        }
    }
    // Plain stereo panning: measurements and speakers should not depend on an HRTF guess.
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    // OpenAL reads attribute pairs until it meets a zero key, so the terminator goes in after the
    // optional HRTF pair.
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "cannot create an OpenAL context";
        return nullptr;
    }
    b->device_ = device;
    b->context_ = context;
    // The output device picks its own rate, which is known once the context exists. A reported
    // rate of 0 leaves the default in place.
    if (mode == Mode::Device) {
        ALCint rate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
        if (rate > 0) b->sampleRate_ = rate;
    }
    // Distance is applied by the device; OpenAL only pans.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0, 0, 0);
    alGetError();
    return b;
}

// Order matters: sources go before buffers, because a buffer still attached to a source cannot be
// deleted. The context is released before it is destroyed, and the device closes last.
OpenAlBackend::~OpenAlBackend() {
    for (auto& [voice, source] : sources_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(Ctx(context_));
    if (device_) alcCloseDevice(Dev(device_));
}

// CreateVoice refuses source 0, so 0 here can only mean an unknown voice, and callers turn it into
// a no-op or a default value.
unsigned OpenAlBackend::SourceOf(VoiceId voice) const {
    auto it = sources_.find(voice);
    return it == sources_.end() ? 0u : it->second;
}

VoiceId OpenAlBackend::CreateVoice() {
    // OpenAL holds an error until it is read; clearing it here keeps an earlier failure from being
    // blamed on alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) return 0;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    VoiceId id = next_++;
    sources_[id] = source;
    return id;
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
}

// Uploads a clip once and shares the buffer between voices. A failed upload is not cached, so the
// next SetClip with that clip tries again.
unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.data().data(), ALsizei(clip.data().size() * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("OpenAL refused the samples of " + clip.name());
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip.id()] = buffer;
    return buffer;
}

void OpenAlBackend::SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) {
    ALuint source = SourceOf(voice);
    if (!source) return;
    // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped first. A
    // null clip or a failed upload sets buffer 0, which leaves the source empty.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, clip ? ALint(BufferFor(*clip)) : 0);
}

// Gain and pitch are limited because OpenAL rejects negative gain and non-positive pitch: a pitch
// of 0 becomes 0.01. A direction of (0, 0, 1), straight ahead, is passed on as (0, 0, -1).
void OpenAlBackend::Apply(VoiceId voice, const VoiceParams& p) {
    ALuint source = SourceOf(voice);
    if (!source) return;
    alSourcef(source, AL_GAIN, std::max(0.0f, p.gain));
    alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.0f));
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Our axes are left-handed with +z ahead; OpenAL's listener looks down -z.
    alSource3f(source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
}

void OpenAlBackend::Play(VoiceId voice) {
    if (ALuint source = SourceOf(voice)) alSourcePlay(source);
}
void OpenAlBackend::Pause(VoiceId voice) {
    if (ALuint source = SourceOf(voice)) alSourcePause(source);
}
void OpenAlBackend::Stop(VoiceId voice) {
    if (ALuint source = SourceOf(voice)) alSourceStop(source);
}

// A source that has never played is in OpenAL's initial state, which is reported as Stopped.
VoiceState OpenAlBackend::State(VoiceId voice) const {
    ALuint source = SourceOf(voice);
    if (!source) return VoiceState::Stopped;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    return VoiceState::Stopped;
}

float OpenAlBackend::Offset(VoiceId voice) const {
    ALuint source = SourceOf(voice);
    if (!source) return 0;
    ALfloat seconds = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::SetOffset(VoiceId voice, float seconds) {
    if (ALuint source = SourceOf(voice)) {
        alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, seconds));
        alGetError(); // an offset past the end is refused; the source simply keeps its place
    }
}

void OpenAlBackend::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

void OpenAlBackend::ReleaseClip(uint64_t clipId) {
    auto it = buffers_.find(clipId);
    if (it == buffers_.end()) return;
    // Every voice using the buffer has to let go of it first, or OpenAL would refuse the delete.
    // Dropping the map entry makes a later SetClip upload the clip again.
    for (auto& [voice, source] : sources_) {
        ALint attached = 0;
        alGetSourcei(source, AL_BUFFER, &attached);
        if (ALuint(attached) == it->second) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
    }
    alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
}

// Returns interleaved stereo, so 441 frames give 882 floats. Each call moves the playing sources
// forward, and frames rendered directly here do not reach the capture.
std::vector<float> OpenAlBackend::Render(int frames) {
    if (mode_ != Mode::Loopback || frames <= 0) return {};
    std::vector<float> out(size_t(frames) * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(Dev(device_), out.data(), frames);
    return out;
}

void OpenAlBackend::Advance(float seconds) {
    if (mode_ != Mode::Loopback || seconds <= 0) return;
    // The fraction of a frame is carried over so that short steps do not drift. At 44100 Hz a step
    // of 1/64 s is 689.0625 frames: fifteen calls render 689 and the sixteenth renders 690.
    pendingFrames_ += double(seconds) * sampleRate_;
    int frames = int(pendingFrames_);
    pendingFrames_ -= frames;
    if (frames <= 0) return;
    std::vector<float> mixed = Render(frames);
    // The limit counts floats, two per frame: 120 * 44100 * 2 = 10584000. It is tested before the
    // append, so the last block may run past it. Mixing goes on regardless, which keeps playback
    // moving.
    if (capture_ && captured_.size() < MaxCaptureSeconds * size_t(sampleRate_) * 2)
        captured_.insert(captured_.end(), mixed.begin(), mixed.end());
}

// Turning capture off discards what was gathered, so call TakeCapture first.
void OpenAlBackend::SetCapture(bool on) {
    capture_ = on;
    if (!on) captured_.clear();
}

std::vector<float> OpenAlBackend::TakeCapture() {
    std::vector<float> out;
    // The swap empties captured_ without copying; if capture is still on, the next Advance starts
    // a new stretch.
    out.swap(captured_);
    return out;
}

} // namespace portolan
