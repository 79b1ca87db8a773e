/*
 * Keeps the enabled listeners in the order they were enabled, so the last entry is the one heard.
 * Active and OnEnable prune the list before reading it, which lets an earlier listener take over
 * when a later one goes. Master volume passes straight to AudioDevice and belongs to no single
 * listener.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace portolan {
namespace {

std::vector<Ref<AudioListener>>& Enabled() {
    static std::vector<Ref<AudioListener>> list;
    return list;
}

void Prune() {
    std::erase_if(Enabled(), [](const Ref<AudioListener>& r) {
        AudioListener* l = r.Get();
        return !l || l->IsDestroyPending() || !l->isActiveAndEnabled();
    });
}

} // namespace

AudioListener* AudioListener::Active() {
    Prune();
    return Enabled().empty() ? nullptr : Enabled().back().Get();
}

float AudioListener::volume() {
    return AudioDevice::MasterVolume();
}
void AudioListener::SetVolume(float v) {
    AudioDevice::SetMasterVolume(v);
}

void AudioListener::OnEnable() {
    Prune();
    auto& list = Enabled();
    // Removing this listener before the test and the append keeps it to one entry and out of its
    // own warning.
    std::erase(list, Ref<AudioListener>(this));
    if (!list.empty())
        Log::Warning("More than one AudioListener is enabled (" + list.back()->name() + " and " + name() +
                     "); hearing " + name());
    list.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), Ref<AudioListener>(this));
}
void AudioListener::OnDestroy() {
    std::erase(Enabled(), Ref<AudioListener>(this));
}

} // namespace portolan
