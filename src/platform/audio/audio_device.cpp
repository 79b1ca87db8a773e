/*
 * Holds the one open sound backend together with the registered sources, the play sinks and the
 * master volume, all in a single global state. Initialize chooses the backend, falling back from a
 * real device to memory rendering to silence, and Backend opens one on first need. Each frame
 * EndFrame drops dead sources, refreshes the others and then moves the backend's clock. Voice
 * counts are not stored: PlayingVoices and MakeRoomForVoice ask the sources each time.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace portolan {
namespace {

struct DeviceState {
    std::unique_ptr<AudioBackend> backend;
    AudioBackendKind kind = AudioBackendKind::Null;
    // Goes up whenever a backend is opened or closed, so a number noted earlier stops matching
    // once the voices made under it are gone.
    uint64_t generation = 0;
    float masterVolume = 1.0f;
    std::vector<std::pair<int, AudioDevice::PlaySink>> sinks;
    int nextSinkId = 1;
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioSource>> refreshing; // reused every frame
    bool shutdownRegistered = false;
};

// Never destroyed: clips released during static destruction must still find it.
DeviceState& DeviceGlobals() {
    static auto* state = new DeviceState();
    return *state;
}

AudioBackendKind KindFromEnvironment() {
    const char* value = std::getenv("PORTOLAN_AUDIO");
    if (!value) return AudioBackendKind::Auto;
    std::string v = value;
    if (v == "device" || v == "openal") return AudioBackendKind::Device;
    if (v == "loopback") return AudioBackendKind::Loopback;
    if (v == "null" || v == "none") return AudioBackendKind::Null;
    Log::Warning("PORTOLAN_AUDIO=" + v + " is not device, loopback or null; choosing automatically");
    return AudioBackendKind::Auto;
}

} // namespace

AudioDevice& AudioDevice::Get() {
    static AudioDevice* device = [] {
        auto* d = new AudioDevice();
        Engine::AddSystem(d);
        return d;
    }();
    return *device;
}

// True means the requested kind was opened; Auto accepts a device or memory rendering. A false
// result still leaves a working backend: asking for Device where only memory rendering opens gives
// false with Loopback active. The environment is consulted only for Auto, so an explicit kind wins
// over it.
bool AudioDevice::Initialize(AudioBackendKind kind) {
    Get();
    // Closing the old backend also empties the pointer, which the fallback steps below test to see
    // whether anything has been opened yet.
    Shutdown();
    DeviceState& s = DeviceGlobals();
    if (!s.shutdownRegistered) {
        // Close the OpenAL device cleanly at exit.
        std::atexit([] { AudioDevice::Shutdown(); });
        s.shutdownRegistered = true;
    }
    AudioBackendKind wanted = kind == AudioBackendKind::Auto ? KindFromEnvironment() : kind;
    std::string reasons;
    auto tryOpenAl = [&](OpenAlBackend::Mode mode) {
        std::string error;
        auto b = OpenAlBackend::Open(mode, error);
        if (!b) reasons += (reasons.empty() ? "" : "; ") + error;
        return b;
    };

    bool gotWanted = false;
    if (wanted == AudioBackendKind::Auto || wanted == AudioBackendKind::Device) {
        if (auto b = tryOpenAl(OpenAlBackend::Mode::Device)) {
            s.backend = std::move(b);
            s.kind = AudioBackendKind::Device;
            gotWanted = true;
        }
    }
    if (!s.backend && wanted != AudioBackendKind::Null) {
        if (auto b = tryOpenAl(OpenAlBackend::Mode::Loopback)) {
            s.backend = std::move(b);
            s.kind = AudioBackendKind::Loopback;
            gotWanted = wanted == AudioBackendKind::Loopback || wanted == AudioBackendKind::Auto;
            if (wanted != AudioBackendKind::Loopback)
                Log::Warning("Audio: " + reasons + "; mixing into memory instead (nothing is heard)");
        }
    }
    if (!s.backend) {
        s.backend = std::make_unique<NullAudioBackend>();
        s.kind = AudioBackendKind::Null;
        if (wanted == AudioBackendKind::Null)
            gotWanted = true;
        else
            Log::Warning("Audio: no OpenAL device could be opened (" + reasons +
                         "); sounds are recorded but not heard");
    }
    // A new backend knows nothing of a volume set earlier, perhaps before any backend was open.
    s.backend->SetMasterGain(s.masterVolume);
    ++s.generation;
    Log::Info(std::string("Audio output: ") + s.backend->Name());
    return gotWanted;
}

// Calling it again does nothing. Sources, sinks and master volume stay in place for the next
// Initialize.
void AudioDevice::Shutdown() {
    DeviceState& s = DeviceGlobals();
    if (!s.backend) return;
    s.backend.reset();
    ++s.generation;
}

bool AudioDevice::IsInitialized() {
    return DeviceGlobals().backend != nullptr;
}
// Shutdown leaves this value as it was, so it describes an open backend only while IsInitialized
// is true.
AudioBackendKind AudioDevice::ActiveKind() {
    return DeviceGlobals().kind;
}
const char* AudioDevice::BackendName() {
    return DeviceGlobals().backend ? DeviceGlobals().backend->Name() : "none";
}

// The reference is good only until the next Shutdown or Initialize, which destroy the backend;
// fetch it anew instead of keeping it.
AudioBackend& AudioDevice::Backend() {
    if (!DeviceGlobals().backend) Initialize(AudioBackendKind::Auto);
    return *DeviceGlobals().backend;
}

uint64_t AudioDevice::Generation() {
    return DeviceGlobals().generation;
}

float AudioDevice::MasterVolume() {
    return DeviceGlobals().masterVolume;
}

void AudioDevice::SetMasterVolume(float volume) {
    DeviceGlobals().masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (DeviceGlobals().backend) DeviceGlobals().backend->SetMasterGain(DeviceGlobals().masterVolume);
}

void AudioDevice::ListenerPose(Vector3& position, Quaternion& worldToListener) {
    if (AudioListener* listener = AudioListener::Active()) {
        position = listener->transform().position();
        // The inverse turns world directions into the listener's own frame, which VoiceParams
        // expects.
        worldToListener = Quaternion::Inverse(listener->transform().rotation());
    } else {
        position = Vector3::Zero();
        worldToListener = Quaternion::Identity();
    }
}

int AudioDevice::AddPlaySink(PlaySink sink) {
    DeviceState& s = DeviceGlobals();
    s.sinks.emplace_back(s.nextSinkId, std::move(sink));
    return s.nextSinkId++;
}
void AudioDevice::RemovePlaySink(int id) {
    std::erase_if(DeviceGlobals().sinks, [id](const auto& entry) { return entry.first == id; });
}
bool AudioDevice::HasPlaySinks() {
    return !DeviceGlobals().sinks.empty();
}

// Frame and time are stamped here, over whatever the caller filled in. Sinks run in the order they
// were added and must not add or remove sinks during the call, as that would change the list being
// walked.
void AudioDevice::RecordPlay(PlayRecord record) {
    record.frame = Time::FrameCount();
    record.time = Time::TimeSinceStart();
    for (const auto& [id, sink] : DeviceGlobals().sinks)
        sink(record);
}

std::vector<float> AudioDevice::Render(int frames) {
    return Backend().Render(frames);
}
void AudioDevice::SetCapture(bool on) {
    Backend().SetCapture(on);
}
std::vector<float> AudioDevice::TakeCapture() {
    return Backend().TakeCapture();
}
int AudioDevice::SampleRate() {
    return Backend().SampleRate();
}

int AudioDevice::PlayingVoices() {
    int count = 0;
    for (const auto& ref : DeviceGlobals().sources)
        if (const AudioSource* source = ref.Get()) count += source->SoundingVoices().count;
    return count;
}

// Says whether a sound of this gain may start, stopping the quietest voice if the limit is
// reached. With the limit reached and the quietest at 0.2, a new sound at 0.5 or 0.2 replaces it,
// while one at 0.1 is refused.
bool AudioDevice::MakeRoomForVoice(float gain) {
    int count = 0;
    AudioSource* owner = nullptr;
    AudioSource::Sounding quietest;
    for (const auto& ref : DeviceGlobals().sources) {
        AudioSource* source = ref.Get();
        if (!source) continue;
        AudioSource::Sounding v = source->SoundingVoices();
        count += v.count;
        // On equal gains the source registered earlier keeps its place as the candidate, because
        // the comparison is strict.
        if (v.quietest && (!owner || v.quietestGain < quietest.quietestGain)) {
            quietest = v;
            owner = source;
        }
    }
    if (count < kMaxVoices) return true;
    if (!owner || quietest.quietestGain > gain) return false;
    owner->StopVoice(quietest.quietest);
    return true;
}

void AudioDevice::ReleaseClip(uint64_t clipId) {
    // Does not go through Backend(), which would open an output just to release a clip.
    if (DeviceGlobals().backend) DeviceGlobals().backend->ReleaseClip(clipId);
}

void AudioDevice::Register(AudioSource* source) {
    Get();
    Ref<AudioSource> ref(source);
    auto& list = DeviceGlobals().sources;
    // A second entry would refresh the source twice a frame and count its voices twice.
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

void AudioDevice::Unregister(AudioSource* source) {
    std::erase(DeviceGlobals().sources, Ref<AudioSource>(source));
}

void AudioDevice::EndFrame() {
    DeviceState& s = DeviceGlobals();
    if (!s.backend) return; // nothing has asked for sound yet
    std::erase_if(s.sources, [](const Ref<AudioSource>& r) { return !r; });
    // A source may start or end others while it refreshes: walk a copy, kept between frames.
    s.refreshing.assign(s.sources.begin(), s.sources.end());
    // Each reference is tested again here, since an earlier Refresh may have ended a source that
    // was alive when the copy was made.
    for (auto& ref : s.refreshing)
        if (AudioSource* source = ref.Get()) source->Refresh();
    s.refreshing.clear();
    s.backend->Advance(Time::UnscaledDeltaTime());
}

// The backend stays open and the play sinks stay registered; only sources, volume and capture
// return to their starting state.
void AudioDevice::OnReset() {
    DeviceState& s = DeviceGlobals();
    s.sources.clear();
    s.masterVolume = 1.0f;
    if (s.backend) {
        s.backend->SetMasterGain(1.0f);
        s.backend->SetCapture(false);
    }
}

} // namespace portolan
