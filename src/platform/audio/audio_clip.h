#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace portolan {

/// A sound held in memory as interleaved 16-bit samples, mono or stereo. Only mono clips are
/// placed in 3D; stereo clips always play as they are. Clips are shared: sources keep them alive
/// while they play.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Interleaved float samples in -1 … 1; more than two channels are mixed down to mono.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<float>& samples, int channels,
                                                  int sampleRate);
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<int16_t> samples, int channels,
                                                int sampleRate);
    /// WAV or Ogg Vorbis bytes, told apart by their header. nullptr (and a log line) when unreadable.
    static std::shared_ptr<AudioClip> Decode(std::string name, const uint8_t* data, size_t size);
    /// A file by absolute path. nullptr (and a log line) when missing or unreadable.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// A content sound: "Sounds/PopupOpen" is tried as given, then with ".wav" and ".ogg", under
    /// the content root. nullptr (and a log line) when none exists or it cannot be read.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& resourcePath);
    /// As LoadResource, but a sound that does not exist gives nullptr without a log line (one that
    /// exists but cannot be read is still logged).
    static std::shared_ptr<AudioClip> TryLoadResource(const std::string& resourcePath);
    /// As LoadResource, but a missing or broken sound gives the fallback beep (still logged).
    static std::shared_ptr<AudioClip> LoadResourceOrFallback(const std::string& resourcePath);
    /// A short, clearly audible beep that stands in for sounds that could not be loaded.
    static std::shared_ptr<AudioClip> FallbackBeep();

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    /// Sample frames (samples per channel).
    int samples() const { return int(data_.size() / size_t(channels_)); }
    /// Seconds.
    float length() const { return float(samples()) / float(frequency_); }
    const std::vector<int16_t>& data() const { return data_; }
    bool isFallback() const { return fallback_; }
    /// Process-unique number; backends key their buffers by it.
    uint64_t id() const { return id_; }

private:
    AudioClip(std::string name, std::vector<int16_t> data, int channels, int frequency);

    std::string name_;
    std::vector<int16_t> data_;
    int channels_;
    int frequency_;
    bool fallback_ = false;
    uint64_t id_;
};

} // namespace portolan
