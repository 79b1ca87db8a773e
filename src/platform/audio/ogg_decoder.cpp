// Ogg Vorbis decoding through libvorbisfile, which checks every page and packet it reads.
#include <algorithm>
#include <cstring>
#include <vorbis/vorbisfile.h>

#include "platform/audio/pcm_data.h"

namespace portolan {
namespace {

// Far beyond any clip of the game (about six minutes of 48 kHz stereo), so a stream that claims
// hours of sound cannot take the memory with it.
constexpr std::size_t kMaxSamples = std::size_t(32) << 20;

struct MemoryStream {
    const uint8_t* data;
    std::size_t size;
    std::size_t position;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto* stream = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (stream->size - stream->position) / size);
    std::memcpy(out, stream->data + stream->position, items * size);
    stream->position += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = ogg_int64_t(stream->position);
    if (whence == SEEK_END) base = ogg_int64_t(stream->size);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(stream->size)) return -1;
    stream->position = std::size_t(target);
    return 0;
}

long TellMemory(void* source) {
    return long(static_cast<MemoryStream*>(source)->position);
}

} // namespace

bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmData& out, std::string& error) {
    MemoryStream stream{data, size, 0};
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
        error = "not a readable Ogg Vorbis stream";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 384000) {
        ov_clear(&file);
        error = "Ogg Vorbis stream with an unusable channel count or sample rate";
        return false;
    }
    const int channels = info->channels;
    std::vector<int16_t> samples;
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue; // a gap in the data: skip it, as players do
        if (got < 0) {
            ov_clear(&file);
            error = "damaged Ogg Vorbis stream (error " + std::to_string(got) + ")";
            return false;
        }
        // Chained streams may change their layout; ours never do, so such a file is not ours.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != channels) {
            ov_clear(&file);
            error = "Ogg Vorbis stream whose channel count changes";
            return false;
        }
        const std::size_t count = std::size_t(got) / 2;
        if (samples.size() + count > kMaxSamples) {
            ov_clear(&file);
            error = "Ogg Vorbis stream longer than any sound of the game";
            return false;
        }
        const std::size_t at = samples.size();
        samples.resize(at + count);
        std::memcpy(samples.data() + at, buffer, count * 2);
    }
    const long rate = info->rate;
    ov_clear(&file);
    samples.resize(samples.size() - samples.size() % std::size_t(channels));
    if (samples.empty()) {
        error = "Ogg Vorbis stream without samples";
        return false;
    }
    out.channels = channels;
    out.sampleRate = int(rate);
    out.samples = std::move(samples);
    return true;
}

} // namespace portolan
