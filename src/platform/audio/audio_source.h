#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace portolan {

/// Plays clips at its object's position. spatialBlend 0 is a plain 2D sound; 1 is placed in 3D
/// with its volume falling as minDistance / distance beyond minDistance (no further fall past
/// maxDistance) and panned by direction; values between mix the two. Stereo clips are never panned.
/// Without a clip, Play and PlayOneShot log a line and play the fallback beep. A disabled source,
/// or one on an inactive object, plays nothing (and says so once).
class AudioSource final : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// A new clip stops what the source was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    /// Plays the clip from its start (restarting it if it plays).
    void Play();
    /// Plays `clip` once over whatever the source plays, at volume × volumeScale; stops with Stop.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    /// The clip or a one-shot is audible now (paused is not playing).
    bool isPlaying() const;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);
    /// Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    /// The device's per-frame update: follows the transform and listener, drops finished one-shots.
    void Refresh();

    /// What the device's voice cap needs to know: how many voices of this source sound, and the
    /// quietest of them (0 when none).
    struct Sounding {
        int count = 0;
        VoiceId quietest = 0;
        float quietestGain = 0;
    };
    Sounding SoundingVoices() const;
    /// Silences one voice of this source (the main one stops; a one-shot is dropped).
    void StopVoice(VoiceId voice);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice = 0;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
    };

    bool VoicesValid();
    VoiceParams ParamsFor(const AudioClip* clip, float volumeScale, bool looping) const;
    void ApplyMain();
    void ReleaseVoices();
    std::shared_ptr<AudioClip> ClipOrFallback(std::shared_ptr<AudioClip> clip, const char* action);
    void Record(const AudioClip& clip, float volumeScale, bool oneShot) const;
    bool CanPlay(const char* action);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool paused_ = false;
    bool warnedInactive_ = false;

    // Main voice plays `playing_` (the clip, or the beep standing in for a missing one).
    VoiceId voice_ = 0;
    std::shared_ptr<AudioClip> playing_;
    std::vector<OneShot> oneShots_;
    uint64_t generation_ = 0;
};

} // namespace portolan
