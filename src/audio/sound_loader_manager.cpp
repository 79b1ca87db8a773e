/*
 * Plays a background loop, one-shot effects and registered special sounds, and lets weather
 * effects fade on top of them. Requests mostly set flags and targets; the manager's Update then
 * advances the loop fades, swaps clips once the old loop has gone quiet, and pushes changed
 * volumes to the sources. The effects component owns its sounds but registers them with the
 * manager, which keeps plain pointers, so they must be unregistered before they die. Its own
 * Update moves each running fade a step per frame and reads the effect volume from the manager.
 */
#include "audio/sound_loader_manager.h"

#include <algorithm>

#include "common/enum_names.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace portolan {

namespace {

// A function-local static is constructed on first call, so the reference exists whichever
// component asks first.
Ref<SoundLoaderManager>& CurrentManager() {
    static Ref<SoundLoaderManager> current;
    return current;
}

Ref<SoundsEffects>& CurrentEffects() {
    static Ref<SoundsEffects> current;
    return current;
}

// Thunder of the game: three claps, heard at 0.2 to 0.5 of the effect volume.
const char* const kThunderClips[] = {"Thunder_1", "Thunder_2", "Thunder_3"};

} // namespace

void AllSounds::Awake() {
    // A catalogue that already has entries is kept as it is. Otherwise the entries follow the
    // enum's name order, which GetSoundName relies on when it uses the member's value as an index.
    if (!soundStructure.empty()) return;
    for (std::string_view name : EnumNames<SoundNames>::names)
        soundStructure.push_back({std::string(name), std::string(name)});
}

const std::string* AllSounds::GetSoundName(SoundNames sound) const {
    const int index = int(sound);
    if (index < 0 || index >= int(soundStructure.size())) {
        Log::Error("NU GASESC SUNETU IN LISTA");
        return nullptr;
    }
    const SoundsStructure& entry = soundStructure[size_t(index)];
    // An empty file name is logged but still returned, so callers must test both for nullptr and
    // for an empty string, as ClipOf does.
    if (entry.soundNameString.empty()) Log::Error("Please assign sound for " + std::string(ToString(sound)));
    return &entry.soundNameString;
}

SoundLoaderManager* SoundLoaderManager::Current() {
    return CurrentManager().Get();
}

void SoundLoaderManager::FadeInHarborLoop() {
    if (SoundLoaderManager* manager = Current()) manager->AddLoopSound(SoundNames::HarborSound, true, true);
}

void SoundLoaderManager::Awake() {
    CurrentManager() = this;
}

void SoundLoaderManager::OnDestroy() {
    // The reference is cleared only if it still points here, so destroying a manager that has been
    // replaced does not unset its successor.
    if (CurrentManager().Get() == this) CurrentManager() = nullptr;
    specialSounds.clear();
}

// Must run before any fade: the fade times are 0 until set here, and the fades divide by them. It
// also lifts the block on effect clips held by canStartSound.
void SoundLoaderManager::InitializeSoundManager(float volume) {
    fxVolume = musicVolume = std::clamp(volume, 0.0f, 1.0f);
    volumeChanged = true;
    canStartSound = true;
    fadeInTime = 1.5f;
    fadeOutTime = 0.5f;
}

// One setting drives both effects and music, clamped to 0..1, so 1.4 becomes 1. The sources are
// not touched here; Update applies the value when no loop fade is running.
void SoundLoaderManager::SetSoundVolume(float adjustPercent) {
    fxVolume = musicVolume = std::clamp(adjustPercent, 0.0f, 1.0f);
    volumeChanged = true;
}

std::shared_ptr<AudioClip> SoundLoaderManager::LoadSoundByName(const std::string& soundName,
                                                               const std::string& folderName) {
    // The path is also the cache key: "Thunder_1" in "Sounds" is kept as "Sounds/Thunder_1".
    const std::string path = folderName.empty() ? soundName : folderName + "/" + soundName;
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    try {
        clip = AudioClip::TryLoadResource(path);
    } catch (const std::exception&) {
        if (folderName.empty())
            Log::Error("Error loading " + soundName);
        else
            Log::Error("Error loading texture " + soundName + " in folder " + folderName);
        clip = nullptr;
    }
    // A failed load is stored as nullptr too, so a missing file is tried once and later requests
    // return nullptr without another load.
    clips_[path] = clip;
    return clip;
}

std::shared_ptr<AudioClip> SoundLoaderManager::ClipOf(SoundNames sound) {
    AllSounds* all = gameObject().GetComponent<AllSounds>();
    if (!all) all = gameObject().AddComponent<AllSounds>();
    const std::string* name = all->GetSoundName(sound);
    return name && !name->empty() ? LoadSoundByName(*name, "Sounds") : nullptr;
}

AudioSource* SoundLoaderManager::EnsureLoopSource() {
    if (!loopAudioSource) {
        AudioSource* s = gameObject().AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        loopAudioSource = s;
    }
    return loopAudioSource.Get();
}

AudioSource* SoundLoaderManager::EnsureFxSource() {
    if (!fxAudioSource) {
        AudioSource* s = gameObject().AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        fxAudioSource = s;
    }
    return fxAudioSource.Get();
}

AudioSource* SoundLoaderManager::LoopSource() const {
    return loopAudioSource.Get();
}
AudioSource* SoundLoaderManager::FxSource() const {
    return fxAudioSource.Get();
}

void SoundLoaderManager::AddFxSound(SoundNames sound, bool loop) {
    std::shared_ptr<AudioClip> clip = ClipOf(sound);
    if (!clip) {
        // A missing clip is not played.
        Log::Error("NU AI SUNETU'!!!!");
        return;
    }
    AddFxSound(clip, loop);
}

void SoundLoaderManager::AddFxSound(const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!clip || !canStartSound) return;
    AudioSource* fx = EnsureFxSource();
    if (!stopAllSounds) fx->SetVolume(fxVolume);
    // A looping effect takes over the source's clip, replacing an earlier looping one. A one-shot
    // leaves the assigned clip alone.
    if (loop) {
        fx->SetClip(clip);
        fx->SetLoop(true);
        fx->Play();
    } else {
        fx->PlayOneShot(clip);
    }
}

void SoundLoaderManager::AddLoopSound(SoundNames sound, bool withFadeIn, bool loop) {
    AudioSource* source = EnsureLoopSource();
    // Asking again for the current loop restarts it and cancels any pending fade-out or swap.
    if (sound == currentLoopSound && loopSoundName) {
        source->SetVolume(withFadeIn ? 0.0f : musicVolume);
        fadeIn = withFadeIn;
        fadeOutLoop = false;
        startNewLoop = false;
        // The clip is set again because currentLoopSound changes as soon as a swap is requested;
        // until the old loop has faded out, the source still holds the previous clip.
        source->SetClip(loopSoundName);
        source->SetLoop(loop);
        source->Play();
        return;
    }
    std::shared_ptr<AudioClip> clip = ClipOf(sound);
    if (!clip) {
        Log::Error("NU AI SUNETU'!!!!");
        return;
    }
    loopSoundName = clip;
    loopPlaysLooping_ = loop;
    currentLoopSound = sound;
    if (!withFadeIn) {
        // Asked for without a fade: the loop starts at once at the loop volume.
        fadeIn = fadeOutLoop = startNewLoop = false;
        source->SetClip(clip);
        source->SetLoop(loop);
        // Under the global mute the loop starts at 0; ResumeAllSounds flags a volume change, and
        // Update then raises it to the music volume.
        source->SetVolume(stopAllSounds ? 0.0f : musicVolume);
        source->Play();
        return;
    }
    if (source->isPlaying()) {
        Log::Info("is playing");
        // A plain FadeOutLoop leaves this flag set when it finishes. Without the reset, the next
        // Update could swap clips before the current loop has faded.
        fadeOutComplete = false;
        fadeOutLoop = true;
        startNewLoop = true;
        fadeIn = false;
    } else {
        source->SetVolume(0);
        fadeIn = true;
        source->SetClip(clip);
        source->SetLoop(loop);
        source->Play();
    }
}

// Fades the loop to 0 without stopping the source, and drops any loop that was waiting to start.
void SoundLoaderManager::FadeOutLoop() {
    fadeOutLoop = true;
    fadeIn = false;
    startNewLoop = false;
}

void SoundLoaderManager::StopFxSounds() {
    if (AudioSource* fx = fxAudioSource.Get()) fx->Stop();
}

// Registering the same sound twice keeps one list entry but applies the clip and loop setting
// again and restarts playback. The list does not own the sound, so its owner must call
// RemoveSpecialSound before destroying it.
void SoundLoaderManager::AddSpecialSound(SpecialSounds& sound, bool loop) {
    sound.EnsureSource();
    // A sound still without a source of its own after EnsureSource shares the manager's effect
    // source.
    if (!sound.isInitialized()) sound.SetAudiosource(EnsureFxSource());
    if (std::find(specialSounds.begin(), specialSounds.end(), &sound) == specialSounds.end())
        specialSounds.push_back(&sound);
    AudioSource* s = sound.audioSource();
    s->SetClip(sound.audioClip);
    s->SetLoop(loop);
    s->SetPitch(1.0f);
    // The sound keeps its configured ranges: the effect volume applies once, in SetVolume.
    if (!stopAllSounds) sound.SetVolume(sound.maxVolume);
    if (sound.audioClip) s->Play();
}

void SoundLoaderManager::RemoveSpecialSound(SpecialSounds& sound) {
    std::erase(specialSounds, &sound);
}

void SoundLoaderManager::PauseAllSounds() {
    stopAllSounds = true;
    if (AudioSource* s = loopAudioSource.Get()) s->Pause();
    if (AudioSource* s = fxAudioSource.Get()) s->Pause();
    for (SpecialSounds* s : specialSounds)
        s->PauseSound();
}

void SoundLoaderManager::ResumeAllSounds() {
    stopAllSounds = false;
    // Volume changes made during the mute were held back, and a fade-in that met the mute was
    // cancelled. This flag makes Update bring every source to its proper level.
    volumeChanged = true;
    if (AudioSource* s = loopAudioSource.Get()) s->UnPause();
    if (AudioSource* s = fxAudioSource.Get()) s->UnPause();
    for (SpecialSounds* s : specialSounds)
        s->ResumeSound();
}

void SoundLoaderManager::FadeOut(AudioSource* source, float time, bool isLoop) {
    if (!source) return;
    const float dt = Time::DeltaTime();
    if (source->volume() > 0.1f) {
        // The fade time is that of a full drop from 1 to 0: with 0.5 s and a frame of 0.02 s, each
        // call takes off 0.04. A zero frame time counts as 0.02 s, so the fade still ends while
        // game time stands still. At 0.1 or below the volume snaps to 0.
        source->SetVolume(source->volume() - (dt > 0 ? dt : 0.02f) / time);
        return;
    }
    canStartSound = true;
    source->SetVolume(0);
    fadeOutComplete = true;
    if (isLoop)
        fadeOutLoop = false;
    else
        fadeOutFx = false;
}

void SoundLoaderManager::FadeInSource(AudioSource* source, float time, bool isLoop) {
    if (!source) return;
    const float target = isLoop ? musicVolume : fxVolume;
    // The rise is also measured over the full range: at 1.5 s for 0 to 1, a music volume of 0.6 is
    // reached after about 0.9 s. Reaching the target or being muted ends the fade.
    if (!stopAllSounds && target > source->volume())
        source->SetVolume(source->volume() + Time::DeltaTime() / time);
    else
        fadeIn = false;
}

void SoundLoaderManager::Update() {
    if (fadeOutLoop) FadeOut(loopAudioSource.Get(), fadeOutTime, true);
    if (fadeOutFx) FadeOut(fxAudioSource.Get(), fadeOutTime, false);
    if (fadeIn) FadeInSource(loopAudioSource.Get(), fadeInTime, true);
    // The swap happens in the same Update in which the old loop reaches 0, so the new clip starts
    // silent. Its rise begins with the next Update, since the fade-in step above has already been
    // passed.
    if (fadeOutComplete && startNewLoop) {
        fadeOutComplete = startNewLoop = false;
        fadeIn = true;
        if (AudioSource* s = loopAudioSource.Get()) {
            s->SetClip(loopSoundName);
            s->SetLoop(loopPlaysLooping_);
            s->Play();
        }
    }
    // Setting volumes now would overwrite a running fade. volumeChanged stays set, so the change
    // is applied once the fade is over.
    if (fadeIn || fadeOutLoop) return;
    if (stopAllSounds || fadeOutFx || !volumeChanged) return;
    if (AudioSource* s = fxAudioSource.Get()) s->SetVolume(fxVolume);
    if (AudioSource* s = loopAudioSource.Get()) s->SetVolume(musicVolume);
    for (SpecialSounds* s : specialSounds)
        if (s->isInitialized()) s->ApplyEffectVolume();
    volumeChanged = false;
}

// ---------------------------------------------------------------------------------------------

SoundsEffects* SoundsEffects::Current() {
    return CurrentEffects().Get();
}

void SoundsEffects::Start() {
    CurrentEffects() = this;
    Build();
}

void SoundsEffects::OnDestroy() {
    if (CurrentEffects().Get() == this) CurrentEffects() = nullptr;
    // The manager holds raw pointers to these sounds, so they are removed before the owning
    // entries are destroyed.
    if (SoundLoaderManager* manager = SoundLoaderManager::Current())
        for (Effect& e : soundEffectProperties)
            manager->RemoveSpecialSound(*e.sound);
}

// Runs once, from Start or from the first PlaySound, whichever comes first.
void SoundsEffects::Build() {
    if (built_) return;
    built_ = true;
    SoundLoaderManager* manager = SoundLoaderManager::Current();
    if (soundsEffect.soundEffectPops.empty() && manager)
        soundsEffect.soundEffectPops.push_back(
            {SoundEffectType::Thunder, manager->LoadSoundByName(kThunderClips[0], "Sounds"), 0.2f, 0.5f});
    for (const SoundEffectProps& props : soundsEffect.soundEffectPops) {
        auto sound = std::make_unique<SpecialSounds>(props.audioClip, &transform(), props.minVolume, props.maxVolume,
                                                     1.0f, 1.0f);
        if (AudioSource* s = sound->audioSource()) s->SetSpatialBlend(0.0f);
        if (manager) manager->AddSpecialSound(*sound, true);
        // Registration starts playback of a sound that has a clip, so it is silenced and stopped
        // here to wait for PlaySound.
        sound->SetVolume(0);
        sound->StopSound();
        soundEffectProperties.push_back({props.type, std::move(sound)});
    }
    soundFadeEffects.reserve(soundEffectProperties.size() * 2);
}

SpecialSounds* SoundsEffects::Entry(SoundEffectType type) {
    for (Effect& e : soundEffectProperties)
        if (e.effectType == type) return e.sound.get();
    return nullptr;
}

void SoundsEffects::PlaySound(SoundEffectType type, float /*volume*/) {
    Build();
    SpecialSounds* s = Entry(type);
    // A sound already playing is left alone, so repeated requests do not queue further fades.
    if (!s || s->IsPlaying()) return;
    soundFadeEffects.push_back({s->maxVolume, s});
    s->PlaySound();
}

// Only queues a fade to 0; Update stops the source when it gets there.
void SoundsEffects::StopSound(SoundEffectType type) {
    SpecialSounds* s = Entry(type);
    if (s && s->IsPlaying()) soundFadeEffects.push_back({0.0f, s});
}

void SoundsEffects::StopSoundInstant(SoundEffectType type) {
    SpecialSounds* s = Entry(type);
    if (s && s->IsPlaying()) {
        s->SetVolume(0);
        s->StopSound();
    }
}

void SoundsEffects::PauseAllSounds() {
    for (Effect& e : soundEffectProperties)
        e.sound->PauseSound();
}

void SoundsEffects::ResumeAllSounds() {
    for (Effect& e : soundEffectProperties)
        e.sound->ResumeSound();
}

void SoundsEffects::Update() {
    SoundLoaderManager* manager = SoundLoaderManager::Current();
    // With an effect volume of 0 the current level is taken as 0, which avoids the division and
    // lets a fade-out finish at once.
    const float fx = manager ? manager->GetFxVolume() : 1.0f;
    const float step = 0.5f * Time::DeltaTime();
    // Walking backwards lets a finished fade be erased without skipping the ones still to be
    // visited.
    for (size_t i = soundFadeEffects.size(); i-- > 0;) {
        Fade& fade = soundFadeEffects[i];
        // Fades are in the sound's own units; the source holds them times the effect volume.
        const float current = fx > 0 ? fade.sound->GetVolume() / fx : 0.0f;
        // Moves 0.5 per second towards the target. With effect volume 0.8 and the source at 0.32,
        // the sound's own level is 0.4; a 0.1 s frame lifts it to 0.45. The min and max stop it
        // exactly on the target, which the equality tests below depend on.
        float v = current < fade.volume ? std::min(fade.volume, current + step) : std::max(fade.volume, current - step);
        fade.sound->SetVolume(v);
        if (v == 0 && fade.volume == 0) fade.sound->StopSound();
        // Erasing comes last because it invalidates the fade reference used above.
        if (v == fade.volume) soundFadeEffects.erase(soundFadeEffects.begin() + std::ptrdiff_t(i));
    }
}

} // namespace portolan
