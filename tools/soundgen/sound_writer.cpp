/*
 * Encodes a sample buffer as WAV or Ogg Vorbis and stores it on disk. Both writers build the
 * complete file in memory first and then hand the bytes to WriteAll(), which replaces the target
 * in one step. Failures are reported by returning false with a reason in `error`, which is left
 * alone on success.
 */
#include "sound_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace soundgen {
namespace {

// Appends the low 16 bits with the low byte first, as RIFF files need, whatever the byte order of
// the machine: 0x1234 becomes 34 12.
void Put16(std::string& b, uint32_t v) {
    b.push_back(char(v & 0xff));
    b.push_back(char((v >> 8) & 0xff));
}
void Put32(std::string& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

bool WriteAll(const std::string& path, const std::string& bytes, std::string& error) {
    // Write beside the target and rename, so an interrupted run never leaves half a sound.
    std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so the file is complete when it
        // takes its final name.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot open " + temp;
            return false;
        }
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing here brings a full disk to light while the old target is still untouched.
        if (!out.flush()) {
            error = "cannot write " + temp;
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temp;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

bool WriteWav(const std::string& path, const Buffer& samples, std::string& error) {
    std::string b = "RIFF";
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    // The RIFF size counts everything after itself: 36 bytes of header plus the data. For 1000
    // samples that is 2036, in a file of 2044 bytes.
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);
    // Format 1 is plain PCM, followed by one channel. The byte rate and the block size below
    // follow from 2 bytes per sample.
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, SampleRate);
    Put32(b, SampleRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    // Clamping stops loud samples from wrapping round to the opposite sign. Full scale maps to
    // 32767 and -32767.
    for (float v : samples)
        Put16(b, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return WriteAll(path, b, error);
}

bool WriteOgg(const std::string& path, const Buffer& samples, float quality, uint64_t seed, std::string& error) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, SampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        error = "the Vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "portolan-soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial number within a non-negative int.
    ogg_stream_init(&os, int(seed & 0x7fffffff));

    std::string bytes;
    // The page points into memory owned by the stream, so its bytes are copied out before the next
    // libogg call.
    auto appendPage = [&](const ogg_page& page) {
        bytes.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing puts the three header packets on pages of their own, since Vorbis requires the
    // audio to start on a fresh page.
    while (ogg_stream_flush(&os, &page) != 0)
        appendPage(page);

    constexpr size_t chunk = 4096;
    size_t pos = 0;
    bool finished = false;
    // Feeds the encoder in chunks: 10000 samples go in as 4096, 4096 and 1808, and then an empty
    // chunk marks the end. After each chunk the finished blocks are drained into packets and the
    // packets into pages.
    while (!finished) {
        size_t n = std::min(chunk, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0); // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            std::copy(samples.begin() + long(pos), samples.begin() + long(pos + n), buffer[0]);
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    appendPage(page);
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // Writes out any page still held back and makes sure the loop ends after the empty chunk.
        if (n == 0 && !finished) {
            while (ogg_stream_flush(&os, &page) != 0)
                appendPage(page);
            finished = true;
        }
    }
    // The encoder state refers to `vi`, so `vi` is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return WriteAll(path, bytes, error);
}

} // namespace soundgen
