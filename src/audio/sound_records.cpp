/*
 * Looks up clip records by type and drives a single audio source per sound. SpecialSounds takes a
 * source from its caller or makes one under its parent, and its playback calls fetch that source
 * anew and do nothing when there is none. The caller's volume is kept apart in level_, so the
 * source can be scaled again when the effect volume changes. The pitch and volume ranges are only
 * stored here for others to read.
 */
#include "audio/sound_records.h"

#include "audio/sound_loader_manager.h"
#include "common/enum_names.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace portolan {

namespace {

template <class Entry, class Type>
const Entry* FirstOfType(const std::vector<Entry>& entries, Type type, const char* set) {
    // The result points into the caller's vector, so it holds only until that vector is changed or
    // destroyed.
    for (const Entry& e : entries)
        if (e.type == type) return &e;
    Log::Error(std::string(set) + ": no sound for type " + std::to_string(int(type)) + "; it stays silent.");
    return nullptr;
}

} // namespace

const SoundEffectProps* SoundEffectProperties::GetSoundCategory(SoundEffectType type) const {
    return FirstOfType(soundEffectPops, type, "SoundEffectProperties");
}
const SoundCategory* BoatSoundsProperties::GetSoundCategory(SoundType type) const {
    return FirstOfType(soundCategory, type, "BoatSoundsProperties");
}
const SoundProps* GenericSoundProperties::GetSoundCategory(GenericSound type) const {
    return FirstOfType(soundPops, type, "GenericSoundProperties");
}
const CountrySoundEffectProps* CountrySoundProperties::GetSoundCategory(CountryName type) const {
    return FirstOfType(soundEffectPops, type, "CountrySoundProperties");
}

SpecialSounds::SpecialSounds(std::shared_ptr<AudioClip> clip, Transform* parentPoint, float minV, float maxV,
                             float minP, float maxP, AudioSource* source)
    : audioClip(std::move(clip)), parent(parentPoint), minPitch(minP), maxPitch(maxP), minVolume(minV), maxVolume(maxV),
      source_(source) {
    // A source handed in keeps its own settings; the setup in EnsureSource is for sources made
    // here.
    if (!source) EnsureSource();
}

void SpecialSounds::EnsureSource() {
    // A repeated call makes no second child. The parent is a raw pointer and must still be alive
    // here.
    if (source_ || !parent) return;
    GameObject* child = GameObject::Create(audioClip ? audioClip->name() : std::string("Sound"), parent);
    child->transform().SetLocalPosition(Vector3{0, 0, 0});
    AudioSource* s = child->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetSpatialBlend(1.0f);
    s->SetMinDistance(5.0f);
    source_ = s;
}

void SpecialSounds::SetVolume(float v) {
    // Stored even without a source, so a source set later can get it through ApplyEffectVolume.
    level_ = v;
    ApplyEffectVolume();
}

void SpecialSounds::ApplyEffectVolume() {
    const float v = level_;
    if (AudioSource* s = source_.Get()) {
        SoundLoaderManager* manager = SoundLoaderManager::Current();
        // An effect volume of 0.5 and a level of 0.8 give 0.4; without a manager the level is used
        // unscaled.
        s->SetVolume((manager ? manager->GetFxVolume() : 1.0f) * v);
    }
}
float SpecialSounds::GetVolume() const {
    AudioSource* s = source_.Get();
    // This is the scaled volume, not level_, so passing it back to SetVolume would apply the
    // effect volume twice.
    return s ? s->volume() : 0.0f;
}
void SpecialSounds::SetPitch(float p) {
    if (AudioSource* s = source_.Get()) s->SetPitch(p);
}
float SpecialSounds::GetPitch() const {
    AudioSource* s = source_.Get();
    return s ? s->pitch() : 1.0f;
}
void SpecialSounds::PlaySound() {
    if (AudioSource* s = source_.Get()) {
        // audioClip is a public field and may have changed since the last play, so the source is
        // brought in line first.
        if (s->clip() != audioClip) s->SetClip(audioClip);
        if (audioClip) s->Play();
    }
}
void SpecialSounds::StopSound() {
    if (AudioSource* s = source_.Get()) s->Stop();
}
void SpecialSounds::PauseSound() {
    if (AudioSource* s = source_.Get()) s->Pause();
}
void SpecialSounds::ResumeSound() {
    if (AudioSource* s = source_.Get()) s->UnPause();
}
bool SpecialSounds::IsPlaying() const {
    AudioSource* s = source_.Get();
    return s && s->isPlaying();
}
void SpecialSounds::SetClip(std::shared_ptr<AudioClip> clip, bool loop, float minV, float maxV, float minP,
                            float maxP) {
    // The range and clip are kept even without a source, but the loop flag is then dropped.
    SetDefaultVolumeAndPitch(minV, maxV, minP, maxP);
    audioClip = std::move(clip);
    AudioSource* s = source_.Get();
    if (!s) return;
    s->SetClip(audioClip);
    s->SetLoop(loop);
    s->SetPlayOnAwake(false);
    if (audioClip) s->Play();
}
void SpecialSounds::SetDefaultVolumeAndPitch(float minV, float maxV, float minP, float maxP) {
    minVolume = minV;
    maxVolume = maxV;
    minPitch = minP;
    maxPitch = maxP;
}
bool SpecialSounds::isInitialized() const {
    return bool(source_);
}
void SpecialSounds::SetAudiosource(AudioSource* source) {
    // The new source gets the clip on the next PlaySound and the volume on the next SetVolume or
    // ApplyEffectVolume.
    source_ = source;
}
AudioSource* SpecialSounds::audioSource() const {
    return source_.Get();
}

} // namespace portolan
