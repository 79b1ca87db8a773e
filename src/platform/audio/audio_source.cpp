/*
 * Turns a source's settings into backend voices: one main voice that Play reuses, and a separate
 * voice for each one-shot. Play and PlayOneShot check CanPlay, settle on a clip, record the
 * request and ask AudioDevice for room before a voice sounds. Voice ids mean something only while
 * generation_ equals AudioDevice::Generation(), so the two are compared before stored ids are
 * used. ParamsFor supplies the gain for the setters, Refresh and the voice cap alike, so they
 * agree on how loud a voice is.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace portolan {

AudioSource::~AudioSource() {
    ReleaseVoices();
}

void AudioSource::Awake() {
    AudioDevice::Register(this);
}

void AudioSource::OnEnable() {
    AudioDevice::Register(this);
    // Tested on every enable, so a source that is switched off and on again starts its clip anew.
    // The clip_ test keeps a source without a clip from playing the fallback beep here.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoices();
    AudioDevice::Unregister(this);
}

void AudioSource::ReleaseVoices() {
    // Ids from a replaced backend are forgotten, not destroyed, since the same number could name
    // another voice in the new one. Testing IsInitialized first keeps teardown from opening a
    // backend through Backend().
    if (!AudioDevice::IsInitialized() || generation_ != AudioDevice::Generation()) {
        voice_ = 0;
        oneShots_.clear();
        return;
    }
    AudioBackend& b = AudioDevice::Backend();
    if (voice_) b.DestroyVoice(voice_);
    voice_ = 0;
    for (auto& shot : oneShots_)
        b.DestroyVoice(shot.voice);
    oneShots_.clear();
    playing_.reset();
}

/// Voices belong to one backend; after a switch they are gone and are made again on demand.
bool AudioSource::VoicesValid() {
    // Opens a backend if none is open, so the generation compared next is the current one. Play
    // ignores the result and makes a new voice; Stop and Pause return on false, as no voice is
    // left to act on.
    AudioDevice::Backend();
    if (generation_ == AudioDevice::Generation()) return true;
    voice_ = 0;
    oneShots_.clear();
    generation_ = AudioDevice::Generation();
    return false;
}

VoiceParams AudioSource::ParamsFor(const AudioClip* clip, float volumeScale, bool looping) const {
    VoiceParams p;
    p.pitch = pitch_;
    p.loop = looping;
    float gain = mute_ ? 0.0f : volume_ * volumeScale;
    const float blend = spatialBlend_;
    if (blend > 0.0f) {
        Vector3 listenerPos;
        Quaternion toListener;
        AudioDevice::ListenerPose(listenerPos, toListener);
        Vector3 local = toListener * (transform().position() - listenerPos);
        float d = local.Magnitude();
        // With minDistance_ 1 and maxDistance_ 500, a source 4 away gets 1/4 = 0.25, and one 1000
        // away gets 1/500 = 0.002. At blend 0.5 the first becomes 0.5 + 0.5 × 0.25 = 0.625 of the
        // gain.
        float attenuation = d <= minDistance_ ? 1.0f : minDistance_ / std::min(d, maxDistance_);
        gain *= (1.0f - blend) + blend * attenuation;
        if (clip && clip->channels() == 1) {
            // A source on top of the listener has no usable direction, and dividing by a d near
            // zero would blow up, so it counts as straight ahead.
            Vector3 direction = d > 1e-4f ? local / d : Vector3::Forward();
            Vector3 mixed = Vector3::Forward() * (1.0f - blend) + direction * blend;
            // A source directly behind at blend 0.5 cancels the forward half and leaves a zero
            // vector, which can't be normalized; forward is used then.
            p.direction = mixed.SqrMagnitude() > 1e-8f ? mixed.Normalized() : Vector3::Forward();
        }
    }
    p.gain = gain;
    return p;
}

void AudioSource::Record(const AudioClip& clip, float volumeScale, bool oneShot) const {
    if (!AudioDevice::HasPlaySinks()) return; // nobody listens: no record, no allocation
    PlayRecord r;
    r.clip = clip.name();
    r.object = name();
    r.volume = mute_ ? 0.0f : volume_ * volumeScale;
    r.pitch = pitch_;
    r.loop = !oneShot && loop_;
    r.oneShot = oneShot;
    r.spatial = spatialBlend_ > 0;
    r.fallback = clip.isFallback();
    AudioDevice::RecordPlay(std::move(r));
}

std::shared_ptr<AudioClip> AudioSource::ClipOrFallback(std::shared_ptr<AudioClip> clip, const char* action) {
    if (clip) return clip;
    Log::Warning(std::string("AudioSource on ") + name() + ": " + action +
                 " without a clip; playing the fallback beep");
    return AudioClip::FallbackBeep();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Only the main voice stops; one-shots hold their own clips and play on.
    if (voice_ && generation_ == AudioDevice::Generation()) AudioDevice::Backend().Stop(voice_);
    clip_ = std::move(clip);
    paused_ = false;
}

bool AudioSource::CanPlay(const char* action) {
    if (IsDestroyPending()) return false;
    if (isActiveAndEnabled()) return true;
    // Play and PlayOneShot share this flag, so a source called every frame while disabled logs one
    // line, not one per call.
    if (!warnedInactive_) {
        warnedInactive_ = true;
        Log::Warning(std::string("AudioSource on ") + name() + " is disabled or inactive; " + action + " ignored");
    }
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    VoicesValid();
    AudioBackend& b = AudioDevice::Backend();
    if (!voice_) voice_ = b.CreateVoice();
    std::shared_ptr<AudioClip> toPlay = ClipOrFallback(clip_, "Play");
    // Recorded before a voice is sure, so sinks also hear of requests that the voice cap or a lack
    // of voices then turns down.
    Record(*toPlay, 1.0f, false);
    paused_ = false;
    if (!voice_) {
        Log::Warning("AudioSource on " + name() + ": no free voice for " + toPlay->name());
        return;
    }
    // A restart reuses the sounding voice; a new one must fit under the cap.
    if (b.State(voice_) != VoiceState::Playing &&
        !AudioDevice::MakeRoomForVoice(ParamsFor(toPlay.get(), 1.0f, false).gain)) {
        // A paused voice can get here too. paused_ is already false, so UnPause would no longer
        // resume it; stopping it leaves it at rest.
        b.Stop(voice_);
        return;
    }
    b.SetClip(voice_, toPlay); // also stops and rewinds
    playing_ = toPlay;
    // The beep never loops, so a looping source without a clip beeps once.
    b.Apply(voice_, ParamsFor(toPlay.get(), 1.0f, loop_ && !toPlay->isFallback()));
    b.Play(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    VoicesValid();
    AudioBackend& b = AudioDevice::Backend();
    std::shared_ptr<AudioClip> toPlay = ClipOrFallback(std::move(clip), "PlayOneShot");
    Record(*toPlay, volumeScale, true);
    // Asked before CreateVoice, so a refusal leaves no voice to destroy.
    if (!AudioDevice::MakeRoomForVoice(ParamsFor(toPlay.get(), volumeScale, false).gain)) return;
    VoiceId voice = b.CreateVoice();
    if (!voice) {
        Log::Warning("AudioSource on " + name() + ": no free voice for " + toPlay->name());
        return;
    }
    b.SetClip(voice, toPlay);
    b.Apply(voice, ParamsFor(toPlay.get(), volumeScale, false));
    b.Play(voice);
    // On a paused source the new one-shot waits, held with the others, until UnPause resumes it.
    if (paused_) b.Pause(voice);
    oneShots_.push_back(OneShot{voice, std::move(toPlay), volumeScale});
}

void AudioSource::Stop() {
    paused_ = false;
    if (!AudioDevice::IsInitialized() || !VoicesValid()) return;
    AudioBackend& b = AudioDevice::Backend();
    if (voice_) b.Stop(voice_);
    for (auto& shot : oneShots_)
        b.DestroyVoice(shot.voice);
    // One-shot voices are not reused, so they are destroyed, while the main voice is kept for the
    // next Play.
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Set even when nothing sounds, because PlayOneShot reads it later.
    paused_ = true;
    if (!AudioDevice::IsInitialized() || !VoicesValid()) return;
    AudioBackend& b = AudioDevice::Backend();
    if (voice_ && b.State(voice_) == VoiceState::Playing) b.Pause(voice_);
    for (auto& shot : oneShots_)
        if (b.State(shot.voice) == VoiceState::Playing) b.Pause(shot.voice);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (!AudioDevice::IsInitialized() || !VoicesValid()) return;
    AudioBackend& b = AudioDevice::Backend();
    if (voice_ && b.State(voice_) == VoiceState::Paused) b.Play(voice_);
    for (auto& shot : oneShots_)
        if (b.State(shot.voice) == VoiceState::Paused) b.Play(shot.voice);
}

bool AudioSource::isPlaying() const {
    if (!AudioDevice::IsInitialized() || generation_ != AudioDevice::Generation()) return false;
    AudioBackend& b = AudioDevice::Backend();
    if (voice_ && b.State(voice_) == VoiceState::Playing) return true;
    for (const auto& shot : oneShots_)
        if (b.State(shot.voice) == VoiceState::Playing) return true;
    return false;
}

float AudioSource::time() const {
    if (!voice_ || !AudioDevice::IsInitialized() || generation_ != AudioDevice::Generation()) return 0.0f;
    return AudioDevice::Backend().Offset(voice_);
}

void AudioSource::SetTime(float seconds) {
    if (!voice_ || !AudioDevice::IsInitialized() || !VoicesValid()) return;
    AudioDevice::Backend().SetOffset(voice_, seconds);
}

// Works from playing_, not clip_, because SetClip can change clip_ while the voice still holds the
// earlier clip.
void AudioSource::ApplyMain() {
    if (!voice_ || !AudioDevice::IsInitialized() || generation_ != AudioDevice::Generation()) return;
    AudioDevice::Backend().Apply(voice_,
                                 ParamsFor(playing_.get(), 1.0f, loop_ && !(playing_ && playing_->isFallback())));
}

void AudioSource::SetVolume(float volume) {
    // NaN would pass through std::clamp unchanged, so any non-finite volume becomes 0 first.
    volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    ApplyMain();
}
void AudioSource::SetPitch(float pitch) {
    // Keeps pitch within 0.01 to 8: 20 becomes 8, while zero, negative and non-finite values
    // become 0.01.
    pitch_ = std::isfinite(pitch) && pitch > 0.01f ? std::min(pitch, 8.0f) : 0.01f;
    ApplyMain();
}
void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    ApplyMain();
}
void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyMain();
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(std::isfinite(blend) ? blend : 0.0f, 0.0f, 1.0f);
    ApplyMain();
}
void AudioSource::SetMinDistance(float distance) {
    minDistance_ = std::isfinite(distance) && distance > 0.01f ? distance : 0.01f;
    // Keeps maxDistance_ at or above minDistance_, so attenuation never exceeds 1. Setting a
    // minimum of 600 against a maximum of 500 makes both 600.
    if (maxDistance_ < minDistance_) maxDistance_ = minDistance_;
    ApplyMain();
}
void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = std::isfinite(distance) ? std::max(distance, minDistance_) : minDistance_;
    ApplyMain();
}

AudioSource::Sounding AudioSource::SoundingVoices() const {
    Sounding s;
    if (!AudioDevice::IsInitialized() || generation_ != AudioDevice::Generation()) return s;
    const AudioBackend& b = AudioDevice::Backend();
    auto consider = [&](VoiceId voice, float gain) {
        ++s.count;
        // The first voice is taken whatever its gain; after that only a strictly lower gain
        // replaces it, so the earlier voice wins a tie. Muted voices count too, with gain 0.
        if (!s.quietest || gain < s.quietestGain) {
            s.quietest = voice;
            s.quietestGain = gain;
        }
    };
    if (voice_ && b.State(voice_) == VoiceState::Playing) consider(voice_, ParamsFor(playing_.get(), 1.0f, false).gain);
    for (const OneShot& shot : oneShots_)
        if (b.State(shot.voice) == VoiceState::Playing)
            consider(shot.voice, ParamsFor(shot.clip.get(), shot.volumeScale, false).gain);
    return s;
}

// An id this source doesn't hold changes nothing.
void AudioSource::StopVoice(VoiceId voice) {
    if (!voice || !AudioDevice::IsInitialized() || generation_ != AudioDevice::Generation()) return;
    AudioBackend& b = AudioDevice::Backend();
    if (voice == voice_) {
        b.Stop(voice_);
        return;
    }
    for (size_t i = 0; i < oneShots_.size(); ++i)
        if (oneShots_[i].voice == voice) {
            b.DestroyVoice(voice);
            oneShots_.erase(oneShots_.begin() + long(i));
            return;
        }
}

void AudioSource::Refresh() {
    if (generation_ != AudioDevice::Generation()) {
        voice_ = 0;
        oneShots_.clear();
        return;
    }
    AudioBackend& b = AudioDevice::Backend();
    ApplyMain();
    // The index moves on only when an entry stays, since erasing shifts the next one-shot into the
    // same place.
    for (size_t i = 0; i < oneShots_.size();) {
        OneShot& shot = oneShots_[i];
        if (b.State(shot.voice) == VoiceState::Stopped) {
            b.DestroyVoice(shot.voice);
            oneShots_.erase(oneShots_.begin() + long(i));
            continue;
        }
        b.Apply(shot.voice, ParamsFor(shot.clip.get(), shot.volumeScale, false));
        ++i;
    }
}

} // namespace portolan
