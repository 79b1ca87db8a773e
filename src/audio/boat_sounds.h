#pragma once
#include <memory>
#include <vector>

#include "audio/sound_records.h"
#include "common/country_name.h"
#include "common/state_enums.h"
#include "platform/core/component.h"

namespace portolan {

class AudioSource;
class SoundLoaderManager;
class SeagullSound;

/// The game's sound sets, loaded from "Sounds" once: the engine, the sea, the port, the rain, the
/// countries and the one-shots.
struct ShipSoundSets {
    BoatSoundsProperties boat;
    GenericSoundProperties generic;
    CountrySoundProperties country;
    static ShipSoundSets Load(SoundLoaderManager& loader);
};

/// The ship's own sounds on its visual model: engine, sea and port ambience, rain, scraping, hits
/// and the one-shots. The visual initialises it and updates it every physics step; the sailing
/// controller switches clips when the camera, the rain or the nearest country changes.
class BoatSounds : public Component {
public:
    BoatSoundsProperties soundProperties;
    GenericSoundProperties genericSoundProperties;
    CountrySoundProperties countrySoundProperties;
    float muteSoundDistance = 20;
    float maxSoundDistance = 40;
    float maxSoundCountryDistance = 80;

    void Initialize(float minRPM, float maxRPM);
    void UpdateSounds(float rpm, bool isInterior, float distanceToClosestPort, float rainVolume);
    void ChangeSoundPosition(SoundPosition soundPos, bool storm);
    void ChangeAmbientWawesAudioClip(bool storm, bool interior);
    void ChangeAmbientPortWawesAudioClip(bool storm);
    void ChangeCountryAudioClip(CountryName country);
    void ChangeLoopAudioClip(SoundType type);
    void ChangeAmbientAudioClip(SoundType type);
    void ChangeRainAudioClip(GenericSound type);
    void PauseSounds();
    void ResumeSounds();
    void HornSound();
    void AnchorChainSound();
    void AnchorSplashSound();
    void DamageShallowWaterSound(bool play);
    void DamageHitSound(bool play);
    void DamageHitAlarmSound(bool play);

    bool initialized() const { return initialized_; }
    SoundPosition currentSoundPosition() const { return currentSoundPosition_; }
    CountryName currentCountry() const { return currentCountry_; }
    /// The nine sounds in their order: engine, scrape, hit, alarm, ambience, industry, port
    /// waves, rain, country. nullptr before Initialize.
    SpecialSounds* Sound(int index) const;
    static constexpr int kSoundCount = 9;
    /// Within this many units of the ship its own sounds are not attenuated.
    static constexpr float kShipSoundReach = 120.0f;

    void OnDestroy() override;

private:
    SpecialSounds* Register(std::unique_ptr<SpecialSounds> sound, bool loop, bool silent);
    void Switch(SpecialSounds* sound, const std::shared_ptr<AudioClip>& clip, bool loop, float minV, float maxV,
                float minP, float maxP);
    SeagullSound* Gulls();

    SoundLoaderManager* soundLoader = nullptr;
    std::vector<std::unique_ptr<SpecialSounds>> sounds_;
    SpecialSounds* engineLoopSpecialSound = nullptr;
    SpecialSounds* damageShallowWaterSpecialSound = nullptr;
    SpecialSounds* damageHitSpecialSound = nullptr;
    SpecialSounds* damageHitAlarmSpecialSound = nullptr;
    SpecialSounds* ambientSpecialSound = nullptr;
    SpecialSounds* ambientPortIndustrialSpecialSound = nullptr;
    SpecialSounds* ambientPortWawesSpecialSound = nullptr;
    SpecialSounds* rainSpecialSound = nullptr;
    SpecialSounds* countrySpecialSound = nullptr;
    float minRPM = 1000;
    float maxRPM = 5000;
    float maxEngineValue = 6000;
    bool initialized_ = false;
    SoundPosition currentSoundPosition_ = SoundPosition::Exterior;
    bool isStorm = false;
    CountryName currentCountry_ = CountryName::France;
};

/// Random gull cries near country ports, every 4 to 7 seconds while allowed.
class SeagullSound final : public Component {
public:
    bool AllowSound() const { return allowSound_; }
    void SetAllowSound(bool allow) { allowSound_ = allow; }
    float elapsedTime = 0;
    float timeToReset = 3;

    void Update() override;

private:
    bool allowSound_ = false;
};

/// Thunder claps at random pauses around waitingTimeToThunderPlay, on the storm's object.
class ThunderSound final : public Component {
public:
    std::vector<std::shared_ptr<AudioClip>> thunderClip;
    float waitingTimeToThunderPlay = 8;
    /// Pauses never shorter than this, whatever the mean.
    static constexpr float kShortestPause = 1.0f;

    void Start() override;
    void Update() override;
    int Claps() const { return claps_; }

private:
    void Clap();
    AudioSource* audioSource = nullptr;
    float waited_ = 0;
    float pause_ = 0;
    int claps_ = 0;
};

/// Lets an animation play a named interface sound.
class AnimationSound final : public Component {
public:
    void PlaySound(SoundNames sound);
};

} // namespace portolan
