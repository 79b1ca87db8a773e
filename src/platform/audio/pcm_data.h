#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace portolan {

/// Decoded sound: interleaved signed 16-bit samples.
struct PcmData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

/// RIFF WAVE with integer PCM (8, 16, 24 or 32 bits) or float (32, 64 bits) samples, including
/// the extensible header. False with a reason in `error` when the bytes are not a usable WAV.
bool DecodeWav(const uint8_t* data, size_t size, PcmData& out, std::string& error);

/// Ogg Vorbis through libvorbisfile; damaged streams are refused with a reason, never a crash.
bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmData& out, std::string& error);

} // namespace portolan
