/*
 * Builds shared 16-bit clips from raw samples, encoded bytes or files. Files go from Load to
 * Decode, which picks a decoder by the leading bytes; float samples go through FromSamples to
 * FromPcm16. Both routes fold more than two channels to mono before the private constructor runs.
 * Failures part ways: the decoding route returns nullptr, while FromPcm16 returns the shared beep.
 * A clip's destructor passes its id to the audio device, so the backend can free what it made for
 * it.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_device.h"
#include "platform/audio/pcm_data.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace portolan {
namespace {

// Atomic, so clips built on several threads at once still get different ids.
std::atomic<uint64_t> nextClipId{1};

int16_t ToPcm16(float v) {
    // NaN would pass through clamp unchanged and has no defined integer result, so it becomes
    // silence; infinities do too, rather than full scale.
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.5 gives
    // 16383.5, rounded away from zero to 16384.
    return int16_t(std::lround(v * 32767.0f));
}

/// Folds more than two channels into one, which every backend can play.
void MixDown(std::vector<int16_t>& data, int& channels) {
    if (channels <= 2) return;
    size_t frames = data.size() / size_t(channels);
    std::vector<int16_t> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += data[f * size_t(channels) + size_t(c)];
        // The average stays within 16 bits where a plain sum might not: four channels holding 100,
        // 200, 300 and -200 sum to 400 and give 100.
        mono[f] = int16_t(sum / channels);
    }
    data = std::move(mono);
    channels = 1;
}

std::string StemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> data, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(data)), channels_(channels), frequency_(frequency), id_(nextClipId++) {}

AudioClip::~AudioClip() {
    AudioDevice::ReleaseClip(id_);
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<int16_t> samples, int channels,
                                                int sampleRate) {
    if (channels <= 0 || sampleRate <= 0) {
        Log::Error("Audio clip " + name + ": bad channel count or sample rate; using the fallback beep");
        return FallbackBeep();
    }
    // Seven stereo samples become 7 / 2 * 2 = 6; less than one frame leaves none, which ends in
    // the beep.
    samples.resize(samples.size() / size_t(channels) * size_t(channels)); // whole frames only
    MixDown(samples, channels);
    if (samples.empty()) {
        Log::Warning("Audio clip " + name + " has no samples; using the fallback beep");
        return FallbackBeep();
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& samples, int channels,
                                                  int sampleRate) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm16);
    return FromPcm16(std::move(name), std::move(pcm), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, const uint8_t* data, size_t size) {
    PcmData pcm;
    std::string error;
    bool ok = false;
    // The size is tested before four bytes are read, so short or empty input falls through to the
    // error text.
    if (size >= 4 && std::equal(data, data + 4, "OggS"))
        ok = DecodeOggVorbis(data, size, pcm, error);
    else if (size >= 4 && std::equal(data, data + 4, "RIFF"))
        ok = DecodeWav(data, size, pcm, error);
    else
        error = "neither WAV nor Ogg Vorbis";
    // Decoding can succeed yet yield no audio; that counts as a failure, so a decoded clip holds
    // at least one sample.
    if (ok && pcm.samples.empty()) {
        ok = false;
        error = "no samples";
    }
    if (!ok) {
        Log::Error("Cannot read sound " + name + ": " + error);
        return nullptr;
    }
    MixDown(pcm.samples, pcm.channels);
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(pcm.samples), pcm.channels, pcm.sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    const Files::ReadResult read = Files::ReadBounded(path, Files::Caps::kSound);
    if (read.status != Files::ReadStatus::Ok) {
        Log::Error(read.status == Files::ReadStatus::Missing ? "Sound file not found: " + path
                                                             : "Cannot read sound file " + path + ": " + read.error);
        return nullptr;
    }
    return Decode(StemOf(path), reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size());
}

std::shared_ptr<AudioClip> AudioClip::TryLoadResource(const std::string& resourcePath) {
    std::string base = Resources::ContentPath(resourcePath);
    for (const char* ext : {"", ".wav", ".ogg"}) {
        std::string candidate = base + ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        auto clip = Load(candidate);
        if (clip) clip->name_ = std::filesystem::path(resourcePath).filename().string();
        // The first file that exists decides the result: a broken .wav gives nullptr even if a
        // good .ogg lies beside it.
        return clip;
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& resourcePath) {
    if (auto clip = TryLoadResource(resourcePath)) return clip;
    std::string base = Resources::ContentPath(resourcePath);
    std::error_code ec;
    bool exists = false;
    for (const char* ext : {"", ".wav", ".ogg"})
        exists = exists || std::filesystem::is_regular_file(base + ext, ec);
    // When a file exists, Load has already logged why it failed, so only a true absence is
    // reported here.
    if (!exists) Log::Error("Sound not found: " + resourcePath + " (looked for " + base + " with .wav and .ogg)");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadResourceOrFallback(const std::string& resourcePath) {
    if (auto clip = LoadResource(resourcePath)) return clip;
    Log::Warning("Playing the fallback beep in place of " + resourcePath);
    return FallbackBeep();
}

std::shared_ptr<AudioClip> AudioClip::FallbackBeep() {
    static std::shared_ptr<AudioClip> beep = [] {
        // 0.2 s of 880 Hz at half scale, with 10 ms ramps so it does not click.
        constexpr int rate = 44100;
        constexpr int frames = rate / 5;
        constexpr int ramp = rate / 100;
        std::vector<int16_t> pcm(frames);
        for (int i = 0; i < frames; ++i) {
            // The ramp is 441 of the 8820 frames: frame 0 gives 0, frame 220 about 0.5, frames 441
            // to 8378 give 1, and the last frame is 0 again.
            float envelope = std::min({1.0f, float(i) / ramp, float(frames - 1 - i) / ramp});
            pcm[size_t(i)] = ToPcm16(0.5f * envelope * std::sin(2.0f * 3.14159265f * 880.0f * float(i) / rate));
        }
        auto clip = std::shared_ptr<AudioClip>(new AudioClip("FallbackBeep", std::move(pcm), 1, rate));
        clip->fallback_ = true;
        return clip;
    }();
    return beep;
}

} // namespace portolan
