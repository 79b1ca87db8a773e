// Cost of one frame's sound work while sailing with every sound going: the ship's nine sounds
// near a country port in the rain, the harbor loop, thunder, gulls and the device's per-source
// update. The silent backend keeps the clocks without mixing, so mixing is not counted.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "audio/boat_sounds.h"
#include "audio/sound_loader_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

using namespace portolan;

namespace {

void BM_SailingSoundFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    AudioDevice::Initialize(AudioBackendKind::Null);
    GameObject* root = GameObject::Create("GameManager");
    root->AddComponent<AllSounds>();
    auto* manager = root->AddComponent<SoundLoaderManager>();
    manager->InitializeSoundManager(0.8f);
    SoundLoaderManager::FadeInHarborLoop();
    GameObject* storm = GameObject::Create("Storm");
    storm->AddComponent<SoundsEffects>();
    storm->AddComponent<ThunderSound>()->waitingTimeToThunderPlay = 2;
    GameObject* ship = GameObject::Create("Ship");
    ship->AddComponent<SeagullSound>();
    auto* sounds = ship->AddComponent<BoatSounds>();
    Engine::RunFrame(1.0f / 60);
    sounds->Initialize(1000, 5000);
    sounds->ChangeAmbientPortWawesAudioClip(true);
    sounds->ChangeCountryAudioClip(CountryName::Greece);
    SoundsEffects::Current()->PlaySound(SoundEffectType::Thunder, 1);
    sounds->DamageShallowWaterSound(true);

    float rpm = 0;
    int mostVoices = 0;
    for (auto _ : state) {
        rpm = rpm > 5500 ? 0 : rpm + 37;
        // Ten units out: every ambience, the gulls and the rain are audible.
        sounds->UpdateSounds(rpm, false, 10, 1);
        sounds->DamageShallowWaterSound(true);
        Engine::RunFrame(1.0f / 60);
        mostVoices = std::max(mostVoices, AudioDevice::PlayingVoices());
    }
    state.counters["voices"] = mostVoices;
    if (mostVoices > AudioDevice::kMaxVoices) state.SkipWithError("more voices than the cap");
    Engine::Reset();
}
BENCHMARK(BM_SailingSoundFrame)->Unit(benchmark::kMicrosecond);

} // namespace
