#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/sound_records.h"
#include "common/state_enums.h"
#include "platform/core/component.h"

namespace portolan {

class AudioSource;
class GameObject;

struct SoundsStructure {
    std::string soundName;       ///< a label
    std::string soundNameString; ///< the file name under "Sounds"
};

/// The catalogue: one entry per SoundNames member, in member order.
class AllSounds final : public Component {
public:
    std::vector<SoundsStructure> soundStructure;

    /// Fills the catalogue with one file per member, named as the member.
    void Awake() override;
    /// The file name of `sound`; nullptr when the member lies outside the list.
    const std::string* GetSoundName(SoundNames sound) const;
};

/// Interface sounds, the one background loop with its fades, and the volume of every registered
/// ship and ambient sound. Lives on the root object so its sources survive scene changes.
class SoundLoaderManager final : public Component {
public:
    /// The manager on the root object, nullptr before there is one.
    static SoundLoaderManager* Current();
    /// The harbor's background loop, looping and fading in (the title and the harbor ask for it);
    /// nothing before there is a manager.
    static void FadeInHarborLoop();

    void InitializeSoundManager(float volume);
    void SetSoundVolume(float adjustPercent);
    float GetFxVolume() const { return fxVolume; }
    float GetMusicVolume() const { return musicVolume; }
    float GetSoundVolume() const { return musicVolume; }

    void AddFxSound(SoundNames sound, bool loop);
    void AddFxSound(const std::shared_ptr<AudioClip>& clip, bool loop);
    void AddLoopSound(SoundNames sound, bool fadeIn, bool loop);
    void FadeOutLoop();
    void StopFxSounds();
    void AddSpecialSound(SpecialSounds& sound, bool loop);
    void RemoveSpecialSound(SpecialSounds& sound);
    /// Clips are kept once loaded; nullptr when the file is missing or broken.
    std::shared_ptr<AudioClip> LoadSoundByName(const std::string& soundName, const std::string& folderName);
    /// The clip of a catalogue member (nullptr, logged, when it has none).
    std::shared_ptr<AudioClip> ClipOf(SoundNames sound);

    /// Global mute: while set, no volume is applied and every registered sound is paused.
    void PauseAllSounds();
    void ResumeAllSounds();

    AudioSource* LoopSource() const;
    AudioSource* FxSource() const;
    bool CanStartSound() const { return canStartSound; }
    size_t SpecialSoundCount() const { return specialSounds.size(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    AudioSource* EnsureLoopSource();
    AudioSource* EnsureFxSource();
    void FadeOut(AudioSource* source, float time, bool isLoop);
    void FadeInSource(AudioSource* source, float time, bool isLoop);

    Ref<AudioSource> loopAudioSource;
    Ref<AudioSource> fxAudioSource;
    std::vector<SpecialSounds*> specialSounds;
    float fxVolume = 1;
    float musicVolume = 0;
    float fadeInTime = 0;
    float fadeOutTime = 0;
    bool fadeOutLoop = false;
    bool fadeIn = false;
    std::shared_ptr<AudioClip> loopSoundName;
    bool fadeOutComplete = false;
    bool startNewLoop = false;
    bool stopAllSounds = false;
    bool fadeOutFx = false;
    bool canStartSound = false;
    bool volumeChanged = false;
    SoundNames currentLoopSound = SoundNames(-1);
    bool loopPlaysLooping_ = true;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
};

/// Weather sounds (thunder) that fade in and out and pause with the game.
class SoundsEffects final : public Component {
public:
    static SoundsEffects* Current();

    SoundEffectProperties soundsEffect;

    /// Builds the effect entries from soundsEffect (the game's thunder when it is empty).
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PlaySound(SoundEffectType type, float volume);
    void StopSound(SoundEffectType type);
    void StopSoundInstant(SoundEffectType type);
    void PauseAllSounds();
    void ResumeAllSounds();
    SpecialSounds* Entry(SoundEffectType type);

private:
    struct Effect {
        SoundEffectType effectType;
        std::unique_ptr<SpecialSounds> sound;
    };
    struct Fade {
        float volume;
        SpecialSounds* sound;
    };
    void Build();
    std::vector<Effect> soundEffectProperties;
    std::vector<Fade> soundFadeEffects;
    bool built_ = false;
};

} // namespace portolan
