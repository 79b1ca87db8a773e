// libFuzzer entry: any bytes as an Ogg Vorbis clip. Decoded or refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/pcm_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    portolan::PcmData pcm;
    std::string error;
    if (portolan::DecodeOggVorbis(data, size, pcm, error)) {
        if (pcm.channels < 1 || pcm.samples.empty() || pcm.samples.size() % std::size_t(pcm.channels) != 0)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
