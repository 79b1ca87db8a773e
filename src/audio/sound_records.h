#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/country_name.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/object.h"

namespace portolan {

class AudioSource;
class Transform;

enum class SoundEffectType { Thunder = 0 };
enum class SoundType {
    ExteriorEngine = 0,
    InteriorEngine = 1,
    AmbientExteriorSound = 2,
    AmbientInteriorSound = 3,
    AmbientStormWavesInterior = 4,
    AmbientStormWavesExterior = 5,
};
enum class SoundPosition { Interior = 0, Exterior = 1 };
enum class GenericSound {
    AmbientPortIndustrial = 0,
    AmbientCalmWavesPort = 1,
    AmbientStormWavesPort = 2,
    RainInterior = 3,
    RainExterior = 4,
};

struct SoundEffectProps {
    SoundEffectType type = SoundEffectType::Thunder;
    std::shared_ptr<AudioClip> audioClip;
    float minVolume = 0.2f;
    float maxVolume = 0.5f;
};

struct SoundCategory {
    SoundType type = SoundType::ExteriorEngine;
    std::shared_ptr<AudioClip> audioClip;
    float minPitch = 0.8f;
    float maxPitch = 0.8f;
    float minVolume = 0.6f;
    float maxVolume = 1.0f;
};

struct SoundProps {
    GenericSound type = GenericSound::AmbientPortIndustrial;
    std::shared_ptr<AudioClip> audioClip;
    float minVolume = 0.2f;
    float maxVolume = 0.5f;
};

struct CountrySoundEffectProps {
    CountryName type = CountryName::None;
    std::shared_ptr<AudioClip> audioClip;
    float minVolume = 0.2f;
    float maxVolume = 0.5f;
};

// Each set's lookup gives the first entry of a type; nullptr (and a log line) when it has none.
struct SoundEffectProperties {
    std::vector<SoundEffectProps> soundEffectPops;
    const SoundEffectProps* GetSoundCategory(SoundEffectType type) const;
};
struct BoatSoundsProperties {
    std::vector<SoundCategory> soundCategory;
    std::shared_ptr<AudioClip> hornSound, anchorChainSound, anchorSplashSound, crashShallowWatterSound, damageHitSound,
        damageHitAlarm;
    const SoundCategory* GetSoundCategory(SoundType type) const;
};
struct GenericSoundProperties {
    std::vector<SoundProps> soundPops;
    const SoundProps* GetSoundCategory(GenericSound type) const;
};
struct CountrySoundProperties {
    std::vector<CountrySoundEffectProps> soundEffectPops;
    const CountrySoundEffectProps* GetSoundCategory(CountryName type) const;
};

/// One controllable sound: a source with a volume and a pitch range, registered with the sound
/// manager so that pause, mute and the effect volume reach it.
class SpecialSounds {
public:
    SpecialSounds(std::shared_ptr<AudioClip> clip, Transform* parent, float minVolume, float maxVolume, float minPitch,
                  float maxPitch, AudioSource* source = nullptr);

    /// The source's volume is the effect volume times v.
    void SetVolume(float v);
    /// Sets the source again from the last SetVolume after the effect volume changed.
    void ApplyEffectVolume();
    float GetVolume() const;
    void SetPitch(float p);
    float GetPitch() const;
    void PlaySound();
    void StopSound();
    void PauseSound();
    void ResumeSound();
    bool IsPlaying() const;
    void SetClip(std::shared_ptr<AudioClip> clip, bool loop, float minVolume, float maxVolume, float minPitch,
                 float maxPitch);
    void SetDefaultVolumeAndPitch(float minVolume, float maxVolume, float minPitch, float maxPitch);
    bool isInitialized() const;
    void SetAudiosource(AudioSource* source);
    AudioSource* audioSource() const;
    /// Makes the sound's own source under `parent` when it has none.
    void EnsureSource();

    std::shared_ptr<AudioClip> audioClip;
    Transform* parent = nullptr;
    float minPitch = 1, maxPitch = 1, minVolume = 1, maxVolume = 1;

private:
    Ref<AudioSource> source_;
    float level_ = 0;
};

} // namespace portolan
