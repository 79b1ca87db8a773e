#include "audio/boat_sounds.h"

#include <algorithm>
#include <string>

#include "audio/sound_loader_manager.h"
#include "common/enum_names.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace portolan {

namespace {

std::shared_ptr<AudioClip> Clip(SoundLoaderManager& loader, const char* name) {
    std::shared_ptr<AudioClip> clip = loader.LoadSoundByName(name, "Sounds");
    if (!clip) Log::Error(std::string("BoatSounds: the sound \"Sounds/") + name + "\" is missing; it stays silent.");
    return clip;
}

} // namespace

ShipSoundSets ShipSoundSets::Load(SoundLoaderManager& loader) {
    ShipSoundSets sets;
    // Engine pitch rises with the RPM; interior sounds are duller and quieter.
    sets.boat.soundCategory = {
        {SoundType::ExteriorEngine, Clip(loader, "ExteriorEngine"), 0.8f, 1.6f, 0.35f, 1.0f},
        {SoundType::InteriorEngine, Clip(loader, "InteriorEngine"), 0.8f, 1.4f, 0.3f, 0.7f},
        {SoundType::AmbientExteriorSound, Clip(loader, "AmbientExteriorSound"), 1.0f, 1.0f, 0.5f, 0.8f},
        {SoundType::AmbientInteriorSound, Clip(loader, "AmbientInteriorSound"), 1.0f, 1.0f, 0.3f, 0.5f},
        {SoundType::AmbientStormWavesInterior, Clip(loader, "AmbientStormWavesInterior"), 1.0f, 1.0f, 0.5f, 0.7f},
        {SoundType::AmbientStormWavesExterior, Clip(loader, "AmbientStormWavesExterior"), 1.0f, 1.0f, 0.7f, 1.0f},
    };
    sets.boat.hornSound = Clip(loader, "Horn");
    sets.boat.anchorChainSound = Clip(loader, "AnchorChain");
    sets.boat.anchorSplashSound = Clip(loader, "AnchorSplash");
    sets.boat.crashShallowWatterSound = Clip(loader, "CrashShallowWater");
    sets.boat.damageHitSound = Clip(loader, "DamageHit");
    sets.boat.damageHitAlarm = Clip(loader, "DamageHitAlarm");
    sets.generic.soundPops = {
        {GenericSound::AmbientPortIndustrial, Clip(loader, "AmbientPortIndustrial"), 0.2f, 0.5f},
        {GenericSound::AmbientCalmWavesPort, Clip(loader, "AmbientCalmWavesPort"), 0.3f, 0.6f},
        {GenericSound::AmbientStormWavesPort, Clip(loader, "AmbientStormWavesPort"), 0.4f, 0.8f},
        {GenericSound::RainInterior, Clip(loader, "RainInterior"), 0.2f, 0.5f},
        {GenericSound::RainExterior, Clip(loader, "RainExterior"), 0.3f, 0.8f},
    };
    for (int c = 1; c < kEnumCount<CountryName>; ++c) {
        const std::string name = "Country_" + std::string(ToString(CountryName(c)));
        sets.country.soundEffectPops.push_back({CountryName(c), Clip(loader, name.c_str()), 0.2f, 0.5f});
    }
    return sets;
}

SpecialSounds* BoatSounds::Register(std::unique_ptr<SpecialSounds> sound, bool loop, bool silent) {
    SpecialSounds* s = sound.get();
    sounds_.push_back(std::move(sound));
    if (soundLoader) soundLoader->AddSpecialSound(*s, loop);
    if (AudioSource* source = s->audioSource()) source->SetLoop(loop);
    if (silent) s->SetVolume(0);
    s->StopSound();
    return s;
}

void BoatSounds::Initialize(float minRpm, float maxRpm) {
    if (initialized_) return;
    soundLoader = SoundLoaderManager::Current();
    if (soundProperties.soundCategory.empty() && soundLoader) {
        ShipSoundSets sets = ShipSoundSets::Load(*soundLoader);
        soundProperties = std::move(sets.boat);
        genericSoundProperties = std::move(sets.generic);
        countrySoundProperties = std::move(sets.country);
    }
    minRPM = minRpm;
    maxRPM = maxRpm;
    maxEngineValue = minRPM + maxRPM;
    currentSoundPosition_ = SoundPosition::Exterior;
    Transform* at = &transform();
    auto make = [at](std::shared_ptr<AudioClip> clip, float minV, float maxV, float minP, float maxP) {
        return std::make_unique<SpecialSounds>(std::move(clip), at, minV, maxV, minP, maxP);
    };
    const SoundCategory none{};
    const SoundProps noProps{};
    const CountrySoundEffectProps noCountry{};
    const SoundCategory& engine = [&]() -> const SoundCategory& {
        const SoundCategory* c = soundProperties.GetSoundCategory(SoundType::ExteriorEngine);
        return c ? *c : none;
    }();
    const SoundCategory* ambientPtr = soundProperties.GetSoundCategory(SoundType::AmbientExteriorSound);
    const SoundCategory& ambient = ambientPtr ? *ambientPtr : none;
    auto generic = [&](GenericSound type) -> const SoundProps& {
        const SoundProps* p = genericSoundProperties.GetSoundCategory(type);
        return p ? *p : noProps;
    };
    const CountrySoundEffectProps* francePtr = countrySoundProperties.GetSoundCategory(CountryName::France);
    const CountrySoundEffectProps& france = francePtr ? *francePtr : noCountry;
    sounds_.reserve(kSoundCount);

    engineLoopSpecialSound = Register(
        make(engine.audioClip, engine.minVolume, engine.maxVolume, engine.minPitch, engine.maxPitch), true, true);
    damageShallowWaterSpecialSound = Register(make(soundProperties.crashShallowWatterSound, 1, 1, 1, 1), true, false);
    damageHitSpecialSound = Register(make(soundProperties.damageHitSound, 1, 1, 1, 1), false, false);
    damageHitAlarmSpecialSound = Register(make(soundProperties.damageHitAlarm, 0.3f, 0.5f, 1, 1), false, false);
    ambientSpecialSound = Register(
        make(ambient.audioClip, ambient.minVolume, ambient.maxVolume, ambient.minPitch, ambient.maxPitch), true, true);
    const SoundProps& industry = generic(GenericSound::AmbientPortIndustrial);
    ambientPortIndustrialSpecialSound =
        Register(make(industry.audioClip, industry.minVolume, industry.maxVolume, 1, 1), true, true);
    const SoundProps& waves = generic(GenericSound::AmbientCalmWavesPort);
    ambientPortWawesSpecialSound = Register(make(waves.audioClip, waves.minVolume, waves.maxVolume, 1, 1), true, true);
    const SoundProps& rain = generic(GenericSound::RainExterior);
    rainSpecialSound = Register(make(rain.audioClip, rain.minVolume, rain.maxVolume, 1, 1), true, true);
    countrySpecialSound = Register(make(france.audioClip, france.minVolume, france.maxVolume, 1, 1), true, true);
    // The sea, the port, the town and the rain are all around the listener. The engine and the hull
    // sit on the ship, heard at full from anywhere along a hull of a couple of hundred metres and
    // fading only beyond it, so the outside cameras hear the engine as loud as its RPM asks.
    for (SpecialSounds* s : {ambientSpecialSound, ambientPortIndustrialSpecialSound, ambientPortWawesSpecialSound,
                             rainSpecialSound, countrySpecialSound})
        if (AudioSource* source = s->audioSource()) source->SetSpatialBlend(0.0f);
    for (SpecialSounds* s :
         {engineLoopSpecialSound, damageShallowWaterSpecialSound, damageHitSpecialSound, damageHitAlarmSpecialSound})
        if (AudioSource* source = s->audioSource()) source->SetMinDistance(kShipSoundReach);
    initialized_ = true;
    currentCountry_ = CountryName::France;
    if (!gameObject().GetComponent<SeagullSound>()) gameObject().AddComponent<SeagullSound>();
}

SpecialSounds* BoatSounds::Sound(int index) const {
    return index >= 0 && index < int(sounds_.size()) ? sounds_[size_t(index)].get() : nullptr;
}

SeagullSound* BoatSounds::Gulls() {
    return gameObject().GetComponent<SeagullSound>();
}

void BoatSounds::UpdateSounds(float rpm, bool isInterior, float d, float rainVolume) {
    if (!initialized_) return;
    const float r = maxEngineValue > 0 ? rpm / maxEngineValue : 0.0f;
    SpecialSounds& engine = *engineLoopSpecialSound;
    if (!engine.IsPlaying()) engine.PlaySound();
    engine.SetVolume(engine.minVolume + (engine.maxVolume - engine.minVolume) * r);
    engine.SetPitch(engine.minPitch + (engine.maxPitch - engine.minPitch) * r);

    for (SpecialSounds* s :
         {ambientSpecialSound, ambientPortIndustrialSpecialSound, ambientPortWawesSpecialSound, countrySpecialSound})
        if (!s->IsPlaying()) s->PlaySound();
    const float a = std::clamp((d - muteSoundDistance) / (maxSoundDistance - muteSoundDistance), 0.0f, 1.0f);
    const float c = std::clamp(d / maxSoundCountryDistance, 0.0f, 1.0f);
    ambientPortIndustrialSpecialSound->SetVolume((1 - a) * ambientPortIndustrialSpecialSound->maxVolume);
    SeagullSound* gulls = Gulls();
    if (currentCountry_ != CountryName::None) {
        countrySpecialSound->SetVolume((1 - c) * countrySpecialSound->maxVolume);
        if (gulls) gulls->SetAllowSound(c < 0.2f);
    } else {
        // An oil rig has no gulls.
        countrySpecialSound->SetVolume(0);
        if (gulls) gulls->SetAllowSound(false);
    }
    if (isInterior) {
        ambientPortWawesSpecialSound->SetVolume(0);
        ambientSpecialSound->SetVolume(ambientSpecialSound->maxVolume);
    } else {
        ambientSpecialSound->SetVolume(a * ambientSpecialSound->maxVolume);
        ambientPortWawesSpecialSound->SetVolume((1 - a) * ambientPortWawesSpecialSound->maxVolume);
    }

    if (isStorm && !rainSpecialSound->IsPlaying()) rainSpecialSound->PlaySound();
    rainSpecialSound->SetVolume(rainSpecialSound->maxVolume * rainVolume);
}

void BoatSounds::Switch(SpecialSounds* sound, const std::shared_ptr<AudioClip>& clip, bool loop, float minV, float maxV,
                        float minP, float maxP) {
    if (sound) sound->SetClip(clip, loop, minV, maxV, minP, maxP);
}

void BoatSounds::ChangeLoopAudioClip(SoundType type) {
    if (const SoundCategory* c = soundProperties.GetSoundCategory(type))
        Switch(engineLoopSpecialSound, c->audioClip, true, c->minVolume, c->maxVolume, c->minPitch, c->maxPitch);
}

void BoatSounds::ChangeAmbientAudioClip(SoundType type) {
    if (const SoundCategory* c = soundProperties.GetSoundCategory(type))
        Switch(ambientSpecialSound, c->audioClip, true, c->minVolume, c->maxVolume, c->minPitch, c->maxPitch);
}

void BoatSounds::ChangeRainAudioClip(GenericSound type) {
    if (const SoundProps* p = genericSoundProperties.GetSoundCategory(type))
        Switch(rainSpecialSound, p->audioClip, true, p->minVolume, p->maxVolume, 1, 1);
}

void BoatSounds::ChangeSoundPosition(SoundPosition soundPos, bool storm) {
    if (!initialized_ || soundPos == currentSoundPosition_) return;
    currentSoundPosition_ = soundPos;
    if (soundPos == SoundPosition::Exterior) {
        ChangeLoopAudioClip(SoundType::ExteriorEngine);
        ChangeAmbientAudioClip(storm ? SoundType::AmbientStormWavesExterior : SoundType::AmbientExteriorSound);
        ChangeRainAudioClip(GenericSound::RainExterior);
    } else {
        ChangeLoopAudioClip(SoundType::InteriorEngine);
        ChangeAmbientAudioClip(storm ? SoundType::AmbientStormWavesInterior : SoundType::AmbientInteriorSound);
        ChangeRainAudioClip(GenericSound::RainInterior);
    }
}

void BoatSounds::ChangeAmbientWawesAudioClip(bool storm, bool interior) {
    if (!initialized_) return;
    if (storm)
        ChangeAmbientAudioClip(interior ? SoundType::AmbientStormWavesInterior : SoundType::AmbientStormWavesExterior);
    else
        ChangeAmbientAudioClip(interior ? SoundType::AmbientInteriorSound : SoundType::AmbientExteriorSound);
}

void BoatSounds::ChangeAmbientPortWawesAudioClip(bool storm) {
    if (!initialized_) return;
    isStorm = storm;
    const SoundProps* p = genericSoundProperties.GetSoundCategory(storm ? GenericSound::AmbientStormWavesPort
                                                                        : GenericSound::AmbientCalmWavesPort);
    if (p && p->audioClip != ambientPortWawesSpecialSound->audioClip)
        Switch(ambientPortWawesSpecialSound, p->audioClip, true, p->minVolume, p->maxVolume, 1, 1);
}

void BoatSounds::ChangeCountryAudioClip(CountryName country) {
    if (!initialized_ || country == currentCountry_) return;
    currentCountry_ = country;
    if (country == CountryName::None) return; // an oil rig: the country sound stays silent
    if (const CountrySoundEffectProps* p = countrySoundProperties.GetSoundCategory(country))
        Switch(countrySpecialSound, p->audioClip, true, p->minVolume, p->maxVolume, 1, 1);
}

void BoatSounds::PauseSounds() {
    for (auto& s : sounds_)
        s->PauseSound();
}

void BoatSounds::ResumeSounds() {
    for (auto& s : sounds_)
        s->ResumeSound();
}

void BoatSounds::HornSound() {
    if (soundLoader) soundLoader->AddFxSound(soundProperties.hornSound, false);
}
void BoatSounds::AnchorChainSound() {
    if (soundLoader) soundLoader->AddFxSound(soundProperties.anchorChainSound, false);
}
void BoatSounds::AnchorSplashSound() {
    if (soundLoader) soundLoader->AddFxSound(soundProperties.anchorSplashSound, false);
}

void BoatSounds::DamageShallowWaterSound(bool play) {
    if (!initialized_) return;
    if (play && !damageShallowWaterSpecialSound->IsPlaying())
        damageShallowWaterSpecialSound->PlaySound();
    else if (!play && damageShallowWaterSpecialSound->IsPlaying())
        damageShallowWaterSpecialSound->StopSound();
}

void BoatSounds::DamageHitSound(bool play) {
    if (initialized_ && play && !damageHitSpecialSound->IsPlaying()) damageHitSpecialSound->PlaySound();
}

void BoatSounds::DamageHitAlarmSound(bool play) {
    if (initialized_ && play && !damageHitAlarmSpecialSound->IsPlaying()) damageHitAlarmSpecialSound->PlaySound();
}

void BoatSounds::OnDestroy() {
    if (SoundLoaderManager* loader = SoundLoaderManager::Current())
        for (auto& s : sounds_)
            loader->RemoveSpecialSound(*s);
}

void SeagullSound::Update() {
    if (!allowSound_) return;
    elapsedTime += Time::DeltaTime();
    if (elapsedTime < timeToReset) return;
    elapsedTime = 0;
    timeToReset = float(Random::Range(4, 8));
    const int cry = Random::Range(1, 5);
    if (SoundLoaderManager* loader = SoundLoaderManager::Current())
        loader->AddFxSound(SoundNames(int(SoundNames::Seagull_1) + cry - 1), false);
}

void ThunderSound::Start() {
    audioSource = gameObject().GetComponent<AudioSource>();
    if (!audioSource) {
        audioSource = gameObject().AddComponent<AudioSource>();
        audioSource->SetPlayOnAwake(false);
        audioSource->SetVolume(0.8f);
    }
    if (thunderClip.empty())
        if (SoundLoaderManager* loader = SoundLoaderManager::Current())
            for (const char* name : {"Thunder_1", "Thunder_2", "Thunder_3"})
                if (auto clip = loader->LoadSoundByName(name, "Sounds")) thunderClip.push_back(clip);
    Clap();
}

void ThunderSound::Clap() {
    const float mean = std::max(waitingTimeToThunderPlay, kShortestPause);
    pause_ = Random::Range(mean / 1.2f, mean * 1.5f);
    waited_ = 0;
    if (thunderClip.empty() || !audioSource) return;
    const auto& clip = thunderClip[size_t(Random::Range(0, int(thunderClip.size())))];
    SoundLoaderManager* loader = SoundLoaderManager::Current();
    audioSource->PlayOneShot(clip, loader ? loader->GetFxVolume() : 1.0f);
    ++claps_;
}

void ThunderSound::Update() {
    waited_ += Time::DeltaTime();
    if (waited_ >= pause_) Clap();
}

void AnimationSound::PlaySound(SoundNames sound) {
    if (SoundLoaderManager* loader = SoundLoaderManager::Current()) loader->AddFxSound(sound, false);
}

} // namespace portolan
