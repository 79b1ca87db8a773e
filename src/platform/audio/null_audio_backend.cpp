/*
 * Simulates voices as map entries holding a clip, a state and an offset, with no sound made.
 * Advance moves the offset of playing voices by elapsed time and ends or wraps them, so State and
 * Offset change as time passes. Calls with an unknown id do nothing, or read as Stopped at offset
 * 0.
 */
#include "platform/audio/null_audio_backend.h"

#include <cmath>

#include "platform/audio/audio_clip.h"

namespace portolan {

// Ids start at 1, which leaves 0 free to mean "no voice", as AudioSource tests for.
VoiceId NullAudioBackend::CreateVoice() {
    VoiceId id = next_++;
    voices_[id] = Voice{};
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    voices_.erase(voice);
}

void NullAudioBackend::SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.clip = clip;
        it->second.state = VoiceState::Stopped;
        it->second.offset = 0;
    }
}

void NullAudioBackend::Apply(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::Play(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.clip) return;
    // Only a stopped voice rewinds; a paused one resumes where it was.
    if (it->second.state == VoiceState::Stopped) it->second.offset = 0;
    it->second.state = VoiceState::Playing;
}

void NullAudioBackend::Pause(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.state == VoiceState::Playing)
        it->second.state = VoiceState::Paused;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.state = VoiceState::Stopped;
        it->second.offset = 0;
    }
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? VoiceState::Stopped : it->second.state;
}

float NullAudioBackend::Offset(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.offset;
}

void NullAudioBackend::SetOffset(VoiceId voice, float seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.clip) return;
    float length = it->second.clip->length();
    it->second.offset = seconds < 0 ? 0 : (seconds > length ? length : seconds);
}

void NullAudioBackend::Advance(float seconds) {
    for (auto& [id, v] : voices_) {
        if (v.state != VoiceState::Playing || !v.clip) continue;
        float length = v.clip->length();
        // Pitch scales the clock: at pitch 2, a step of 0.1 s moves 0.2 s through the clip.
        v.offset += seconds * v.params.pitch;
        if (v.offset < length) continue;
        // fmod also covers a step longer than the clip: offset 5 in a 2 s loop becomes 1. A
        // looping clip of length 0 stops instead, since fmod by zero gives NaN.
        if (v.params.loop && length > 0) {
            v.offset = std::fmod(v.offset, length);
        } else {
            v.state = VoiceState::Stopped;
            v.offset = 0;
        }
    }
}

} // namespace portolan
