/*
 * Builds WAV files byte by byte in memory and checks how AudioClip decodes them, loads them from
 * disk or content, and builds clips from raw samples. MakeWav is the common source of input: the
 * good cases use its bytes directly, and most broken ones cut or patch a good file at fixed
 * offsets, so a change to its header layout shifts those offsets. LogCapture shows whether a
 * failure was reported. The content root and the console switch outlive a test, so the tests that
 * change them put them back.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "audio_fixture.h"
#include "platform/audio/pcm_data.h"
#include "platform/core/resources.h"

#include <filesystem>

namespace portolan::testing {
namespace {

// Appends the low byte first, the order WAV files use. The casts drop everything above bit 15, so
// 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

/// A WAV file of one quarter-scale sample value per channel, `frames` long.
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint16_t bits, uint32_t rate, int frames,
                             bool extensible = false, bool extraChunk = false) {
    std::vector<uint8_t> data;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // Opposite signs per channel make swapped or merged channels show up in the stereo
            // checks.
            double v = (c == 0 ? 0.25 : -0.25);
            if (format == 3 && bits == 32) {
                float x = float(v);
                uint32_t u;
                std::memcpy(&u, &x, 4);
                Put32(data, u);
            } else if (format == 3) {
                double x = v;
                uint64_t u;
                std::memcpy(&u, &x, 8);
                Put32(data, uint32_t(u));
                Put32(data, uint32_t(u >> 32));
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so 0.25 becomes 160 and
                // -0.25 becomes 96.
                data.push_back(uint8_t(128 + int(v * 128)));
            } else {
                // Wider integers are signed, with full scale at 2^(bits - 1). At 16 bits 0.25
                // gives 8192, written as 00 20. The 64-bit type also holds the 32-bit case without
                // overflow.
                int64_t full = int64_t(v * double(1ll << (bits - 1)));
                for (int k = 0; k < bits / 8; ++k)
                    data.push_back(uint8_t(uint64_t(full) >> (8 * k)));
            }
        }
    std::vector<uint8_t> fmt;
    Put16(fmt, extensible ? 0xFFFE : format);
    Put16(fmt, channels);
    Put32(fmt, rate);
    // Bytes per second; 16-bit stereo at 22050 Hz gives 88200. The next field is the size of one
    // frame over all channels, 4 bytes in that case.
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, uint16_t(channels * bits / 8));
    Put16(fmt, bits);
    if (extensible) {
        // 22 counts the extension bytes that follow: 2 for the valid bits, 4 for the channel mask
        // and 16 for the sub-format, whose first two bytes carry the real format.
        Put16(fmt, 22);
        Put16(fmt, bits);
        Put32(fmt, 0);
        Put16(fmt, format);
        for (int i = 0; i < 14; ++i)
            fmt.push_back(0);
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // The size field counts only the body, not the pad byte. The three-byte LIST body therefore
    // says 3 but takes 4, and a reader that forgets the padding misses the data chunk after it.
    auto chunk = [&](const char* id, const std::vector<uint8_t>& body) {
        out.insert(out.end(), id, id + 4);
        Put32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        if (body.size() & 1) out.push_back(0);
    };
    chunk("fmt ", fmt);
    if (extraChunk) chunk("LIST", {'x', 'y', 'z'}); // odd length: padded
    chunk("data", data);
    // The RIFF size leaves out its own first 8 bytes and can be filled in only once all chunks are
    // written. Fifty 16-bit mono frames make 144 bytes, so it holds 136.
    uint32_t riff = uint32_t(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

struct WavCase {
    const char* label;
    uint16_t format, channels, bits;
    bool extensible, extraChunk;
};

TEST(AudioClipTest, ReadsEveryCommonWavSampleFormat) {
    const WavCase cases[] = {
        {"8-bit mono", 1, 1, 8, false, false},        {"16-bit stereo", 1, 2, 16, false, true},
        {"24-bit mono", 1, 1, 24, false, false},      {"32-bit int stereo", 1, 2, 32, false, false},
        {"float mono", 3, 1, 32, false, true},        {"double stereo", 3, 2, 64, false, false},
        {"extensible 16-bit", 1, 2, 16, true, false}, {"extensible float", 3, 1, 32, true, false},
    };
    Log::SetConsoleEnabled(false);
    for (const auto& c : cases) {
        auto bytes = MakeWav(c.format, c.channels, c.bits, 22050, 100, c.extensible, c.extraChunk);
        auto clip = AudioClip::Decode(c.label, bytes.data(), bytes.size());
        ASSERT_NE(clip, nullptr) << c.label;
        EXPECT_EQ(clip->channels(), c.channels) << c.label;
        EXPECT_EQ(clip->frequency(), 22050) << c.label;
        EXPECT_EQ(clip->samples(), 100) << c.label;
        EXPECT_NEAR(clip->length(), 100.0f / 22050.0f, 1e-6f) << c.label;
        // The samples are 16-bit and interleaved, so index 0 is the left and index 1 the right
        // value of the first frame.
        EXPECT_NEAR(clip->data()[0] / 32768.0, 0.25, 0.01) << c.label;
        if (c.channels == 2) {
            EXPECT_NEAR(clip->data()[1] / 32768.0, -0.25, 0.01) << c.label;
        }
    }
    Log::SetConsoleEnabled(true);
}

TEST(AudioClipTest, BrokenFilesLogAndGiveNoClip) {
    Log::SetConsoleEnabled(false);
    auto good = MakeWav(1, 1, 16, 44100, 50);
    std::vector<std::pair<const char*, std::vector<uint8_t>>> broken;
    broken.push_back({"empty", {}});
    broken.push_back({"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}});
    broken.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)});
    // 24 bytes hold the 12-byte file header, the 8-byte chunk header and just 4 of the 16 format
    // bytes promised.
    broken.push_back({"cut in the format", std::vector<uint8_t>(good.begin(), good.begin() + 24)});
    auto twelveBits = MakeWav(1, 1, 16, 44100, 50);
    // The format body starts at byte 20 and the bits per sample lie 14 bytes into it, hence 34.
    // The sample rate lies at 24.
    twelveBits[34] = 12;
    broken.push_back({"12-bit samples", twelveBits});
    auto noRate = good;
    std::memset(noRate.data() + 24, 0, 4);
    broken.push_back({"rate 0", noRate});
    auto hugeChunk = good;
    // Bytes 16 to 19 are the size of the format chunk. 0x7fffffff is the largest signed 32-bit
    // value, so adding an offset to it in that type would overflow.
    hugeChunk[16] = 0xff, hugeChunk[17] = 0xff, hugeChunk[18] = 0xff, hugeChunk[19] = 0x7f;
    broken.push_back({"format chunk longer than the file", hugeChunk});
    // The real Ogg page mark leads here, so the bytes look like Ogg until the page itself is read.
    auto badOgg = std::vector<uint8_t>{'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9};
    broken.push_back({"ogg garbage", badOgg});
    for (auto& [label, bytes] : broken) {
        // A new capture in each round keeps a message of an earlier case from satisfying this one.
        LogCapture log;
        EXPECT_EQ(AudioClip::Decode(label, bytes.data(), bytes.size()), nullptr) << label;
        EXPECT_TRUE(log.Contains(std::string("Cannot read sound ") + label)) << label;
    }
    // A data chunk that claims more than the file holds keeps what is there.
    auto cut = std::vector<uint8_t>(good.begin(), good.end() - 20);
    // Twenty missing bytes are ten 16-bit mono frames, so 40 of 50 remain although the header
    // still claims 100 bytes.
    auto clip = AudioClip::Decode("cut", cut.data(), cut.size());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 40);
    Log::SetConsoleEnabled(true);
}

TEST(AudioClipTest, LoadsOggVorbisAndWavFilesFromDisk) {
    Log::SetConsoleEnabled(false);
    auto ogg = AudioClip::Load(std::string(PORTOLAN_AUDIO_TEST_DATA) + "/sine440_22k.ogg");
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->name(), "sine440_22k");
    EXPECT_EQ(ogg->channels(), 1);
    EXPECT_EQ(ogg->frequency(), 22050);
    EXPECT_NEAR(ogg->length(), 0.5f, 0.01f);
    // A sine changes sign twice per cycle, so half the crossings divided by the length gives
    // hertz: 440 crossings in 0.5 s are 440 Hz. One crossing more or less moves the result by
    // about 1 Hz.
    int crossings = 0;
    for (size_t i = 1; i < ogg->data().size(); ++i)
        crossings += (ogg->data()[i - 1] < 0) != (ogg->data()[i] < 0);
    EXPECT_NEAR(crossings / 2.0f / ogg->length(), 440.0f, 6.0f);

    std::string path = std::string(PORTOLAN_BINARY_DIR) + "/audio_test_tone.wav";
    auto bytes = MakeWav(1, 2, 16, 48000, 480);
    // The unnamed stream closes at the end of this statement, so the file is complete before Load
    // opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto wav = AudioClip::Load(path);
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->samples(), 480);

    LogCapture log;
    EXPECT_EQ(AudioClip::Load("/nonexistent/Sounds/Horn.wav"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/Sounds/Horn.wav"));
    Log::SetConsoleEnabled(true);
}

TEST(AudioClipTest, ContentSoundsAreFoundWithOrWithoutTheirExtension) {
    Log::SetConsoleEnabled(false);
    const std::string oldRoot = Resources::ContentRoot();
    const std::string root = std::string(PORTOLAN_BINARY_DIR) + "/audio_test_content";
    std::filesystem::create_directories(root + "/Sounds");
    auto bytes = MakeWav(1, 1, 16, 44100, 441);
    std::ofstream(root + "/Sounds/Tick.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The file exists and has the RIFF and WAVE marks, but the four bytes after them are too few
    // for a chunk header.
    std::ofstream(root + "/Sounds/Broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
    Resources::SetContentRoot(root);

    auto tick = AudioClip::LoadResource("Sounds/Tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->name(), "Tick");
    EXPECT_NE(AudioClip::LoadResource("Sounds/Tick.wav"), nullptr);
    {
        LogCapture log;
        EXPECT_EQ(AudioClip::TryLoadResource("Sounds/Nothing"), nullptr);
        // This check has to come before the damaged file is probed, because both use the same
        // capture.
        EXPECT_TRUE(log.Lines().empty()) << "a sound that is not there is no error for the probe";
        EXPECT_EQ(AudioClip::TryLoadResource("Sounds/Broken"), nullptr);
        EXPECT_TRUE(log.Contains("Broken")) << "a damaged one is";
    }
    {
        LogCapture log;
        EXPECT_EQ(AudioClip::LoadResource("Sounds/Nothing"), nullptr);
        EXPECT_TRUE(log.Contains("Sound not found: Sounds/Nothing"));
    }
    Resources::SetContentRoot(oldRoot);
    Log::SetConsoleEnabled(true);
}

TEST(AudioClipTest, GeneratedClipsMixWideSourcesDownAndRejectNothingSilently) {
    Log::SetConsoleEnabled(false);
    // Four channels become one, averaged.
    std::vector<float> quad = {0.4f, 0.2f, 0.0f, -0.2f, 0.8f, 0.8f, 0.8f, 0.8f};
    // Eight values over four channels are two frames: (0.4 + 0.2 + 0 - 0.2) / 4 = 0.1, and 0.8.
    auto clip = AudioClip::FromSamples("quad", quad, 4, 8000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_NEAR(clip->data()[0] / 32767.0, 0.1, 0.001);
    EXPECT_NEAR(clip->data()[1] / 32767.0, 0.8, 0.001);

    LogCapture log;
    // No samples gives a clip marked as fallback rather than null, so the caller still has
    // something to play.
    auto none = AudioClip::FromSamples("nothing", {}, 1, 44100);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isFallback());
    EXPECT_TRUE(log.Contains("nothing"));
    // Values beyond ±1 are clamped and scaled by 32767, so the negative limit is -32767 and not
    // -32768. NaN becomes silence.
    auto clipped = AudioClip::FromSamples("loud", {3.0f, -3.0f, std::nanf("")}, 1, 8000);
    EXPECT_EQ(clipped->data(), (std::vector<int16_t>{32767, -32767, 0}));
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace portolan::testing
