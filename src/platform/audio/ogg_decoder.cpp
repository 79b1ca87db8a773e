// The one translation unit that compiles stb_vorbis.
#include <cstdlib>

#include "platform/audio/pcm_data.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace portolan {

bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmData& out, std::string& error) {
    if (size > size_t(0x7fffffff)) {
        error = "file too large";
        return false;
    }
    int channels = 0, rate = 0;
    short* samples = nullptr;
    int frames = stb_vorbis_decode_memory(data, int(size), &channels, &rate, &samples);
    if (frames < 0 || !samples || channels <= 0) {
        std::free(samples);
        error = "not a readable Ogg Vorbis stream";
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.samples.assign(samples, samples + size_t(frames) * size_t(channels));
    std::free(samples);
    return true;
}

} // namespace portolan
