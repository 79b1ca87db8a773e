/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. DecodeWav walks the chunks to
 * find the format and the data, checks that the two make sense together, and only then writes to
 * the output and converts sample by sample. Fields are assembled byte by byte as little-endian, so
 * the input needs no alignment. A failure sets the error text and leaves the output untouched.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/pcm_data.h"

namespace portolan {
namespace {

uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int16_t FromFloat(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return int16_t(std::lround(v * 32767.0));
}

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

} // namespace

bool DecodeWav(const uint8_t* data, size_t size, PcmData& out, std::string& error) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;

    size_t pos = 12;
    // Stops when fewer than 8 bytes remain, too few for a chunk's id and length.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        uint32_t length = U32(chunk + 4);
        size_t available = size - (pos + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the declared length and the bytes really present are checked, since either one
            // can be too small for the fields read below.
            if (length < 16 || available < 16) {
                error = "format chunk too short";
                return false;
            }
            const uint8_t* f = chunk + 8;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == FormatExtensible) {
                if (length < 40 || available < 40) {
                    error = "extensible format chunk too short";
                    return false;
                }
                format = U16(f + 24); // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            // Streamed files may carry a placeholder length; take what is there.
            sampleBytes = std::min<size_t>(length, available);
            // Parsing ends at the data, so a format chunk placed after it is not seen and the file
            // is refused.
            break;
        }
        // Comparing before moving keeps pos within the file. Chunks are padded to even sizes: a
        // length of 5 advances 8 + 5 + 1 = 14 bytes.
        if (length > available) break;
        pos += 8 + size_t(length) + (length & 1u);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (!samples) {
        error = "no data chunk";
        return false;
    }
    if (channels == 0 || rate == 0 || rate > 384000) {
        error = "bad channel count or sample rate";
        return false;
    }
    const bool isFloat = format == FormatFloat;
    // This check also guarantees that bytesPerSample below is not zero, which the divisions rely
    // on.
    if (!(format == FormatPcm || isFloat) || (isFloat && bits != 32 && bits != 64) ||
        (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return false;
    }
    const size_t bytesPerSample = bits / 8;
    const size_t frameBytes = bytesPerSample * channels;
    if (blockAlign != 0 && blockAlign != frameBytes) {
        error = "block alignment does not match the sample format";
        return false;
    }
    // Drops a trailing partial frame: 11 bytes of 16-bit stereo hold 5 whole samples, which round
    // down to 4, or two frames.
    const size_t count = sampleBytes / bytesPerSample / channels * channels;
    out.channels = channels;
    out.sampleRate = int(rate);
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = samples + i * bytesPerSample;
        int16_t v = 0;
        if (isFloat && bits == 32) {
            float f;
            std::memcpy(&f, s, 4);
            // NaN and infinity become silence; clamping would not remove a NaN, and rounding one
            // gives no usable integer.
            v = FromFloat(std::isfinite(f) ? f : 0.0f);
        } else if (isFloat) {
            double d;
            std::memcpy(&d, s, 8);
            v = FromFloat(std::isfinite(d) ? d : 0.0);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with 128 as silence: 128 becomes 0, 0 becomes -32768
            // and 255 becomes 32512.
            v = int16_t((int(s[0]) - 128) << 8);
        } else if (bits == 16) {
            v = int16_t(U16(s));
        } else if (bits == 24) {
            v = int16_t((s[1]) | (s[2] << 8)); // the top 16 of 24 bits
        } else {
            // Keeps the upper two bytes of the little-endian 32-bit value.
            v = int16_t(U16(s + 2));
        }
        out.samples[i] = v;
    }
    return true;
}

} // namespace portolan
