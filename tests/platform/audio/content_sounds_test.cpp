#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/pcm_data.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace portolan::testing {
namespace {

std::string SoundsDir() {
    return Resources::ContentPath("Sounds");
}

/// File stems the content README marks as loops.
std::set<std::string> Loops() {
    std::set<std::string> loops;
    std::ifstream in(SoundsDir() + "/README.md");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("| ", 0) == 0 && line.find("| yes |") != std::string::npos)
            loops.insert(std::filesystem::path(line.substr(2, line.find(' ', 2) - 2)).stem().string());
    return loops;
}

/// dB of the RMS over `count` samples from `from` (+1 keeps digital silence finite).
double RmsDb(const std::vector<int16_t>& d, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(d[i]) * d[i];
    return 20.0 * std::log10((std::sqrt(sum / double(count)) + 1.0) / 32768.0);
}

/// The loudest 300 ms, as an ear hears a short sound.
double LoudestDb(const std::vector<int16_t>& d, int rate) {
    const size_t window = std::min(d.size(), size_t(rate) * 3 / 10);
    double loudest = -200;
    for (size_t from = 0; from + window <= d.size(); from += window / 4 + 1)
        loudest = std::max(loudest, RmsDb(d, from, window));
    return loudest;
}

TEST(ContentSoundsTest, InterfaceSoundsAreEquallyLoud) {
    const char* names[] = {"PopupOpen",  "PopupClose",         "ButtonGenericTap", "PayButton",    "ReceiveMoney",
                           "PlayButton", "ActionDeniedButton", "MissionComplete",  "MessageBoard", "RadarWarning"};
    double quietest = 0, loudest = -200;
    for (const char* name : names) {
        auto clip = AudioClip::TryLoadResource(std::string("Sounds/") + name);
        ASSERT_NE(clip, nullptr) << name;
        const double db = LoudestDb(clip->data(), clip->frequency());
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
    }
    EXPECT_LT(loudest - quietest, 3.5) << "from " << quietest << " to " << loudest << " dBFS";
}

TEST(ContentSoundsTest, EverySoundNameHasAFile) {
    const char* names[] = {"PopupOpen",    "PopupClose",         "ButtonGenericTap", "PayButton",     "ReceiveMoney",
                           "PlayButton",   "ActionDeniedButton", "MissionComplete",  "MessageBoard",  "RadarWarning",
                           "BoatHit",      "HarborSound",        "Seagull_1",        "Seagull_2",     "Seagull_3",
                           "Seagull_4",    "AreaDocking_1",      "AreaDocking_2",    "AreaDocking_3", "AreaDocking_4",
                           "RadioVoice_1", "RadioVoice_2",       "RadioVoice_3",     "RadioVoice_4",  "RadioVoice_5",
                           "RadioVoice_6", "RadioVoice_7"};
    Log::SetConsoleEnabled(false);
    for (const char* name : names)
        EXPECT_NE(AudioClip::TryLoadResource(std::string("Sounds/") + name), nullptr) << name;
    Log::SetConsoleEnabled(true);
}

TEST(ContentSoundsTest, EveryFileDecodesIsAudibleAndLoopsHaveNoSeam) {
    const std::set<std::string> loops = Loops();
    ASSERT_GE(loops.size(), 10u) << "the README lists the loops";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SoundsDir())) {
        if (entry.path().extension() != ".ogg" && entry.path().extension() != ".wav") continue;
        const std::string stem = entry.path().stem().string();
        auto clip = AudioClip::Load(entry.path().string());
        ASSERT_NE(clip, nullptr) << stem;
        EXPECT_GT(clip->length(), 0.04f) << stem;
        EXPECT_EQ(clip->channels(), 1) << stem << ": mono, so it can be placed in 3D";
        int peak = 0;
        for (int16_t s : clip->data())
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000) << stem << " is nearly silent";
        if (loops.count(stem)) {
            // The step from the last sample back to the first must look like any other step.
            const auto& d = clip->data();
            double typical = 0;
            for (size_t i = 1; i < d.size(); ++i)
                typical += std::abs(d[i] - d[i - 1]);
            typical /= double(d.size() - 1);
            double seam = std::abs(int(d.front()) - int(d.back()));
            EXPECT_LT(seam, 8.0 * typical + 200.0) << stem << " clicks where it repeats";
            // Nor may the loudness jump: the last 50 ms against the first.
            const size_t window = size_t(clip->frequency() / 20);
            EXPECT_LT(std::fabs(RmsDb(d, d.size() - window, window) - RmsDb(d, 0, window)), 6.0)
                << stem << " changes level where it repeats";
            EXPECT_GE(clip->length(), 2.9f) << stem;
        }
        ++checked;
    }
    EXPECT_GE(checked, 40);
}

} // namespace
} // namespace portolan::testing

namespace portolan::testing {
namespace {

// Every shipped clip with one byte changed, in its headers and in its audio: the decoder must
// either refuse it with a reason or give sound of the same shape, never crash or run away.
TEST(ContentSoundsTest, AnySingleChangedByteInAShippedClipIsRefusedOrDecodedSafely) {
    std::mt19937 rng(52);
    int clips = 0, refused = 0, decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SoundsDir())) {
        if (entry.path().extension() != ".ogg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(good.size(), 200u) << entry.path();
        ++clips;
        std::vector<std::size_t> positions;
        // The three Vorbis headers sit in the first few kilobytes; the setup header is the
        // delicate one. Then a few places in the audio packets.
        const std::size_t headers = std::min<std::size_t>(good.size(), 4096);
        for (int k = 0; k < 16; ++k)
            positions.push_back(rng() % headers);
        for (int k = 0; k < 6; ++k)
            positions.push_back(rng() % good.size());
        for (std::size_t at : positions) {
            std::vector<uint8_t> bytes = good;
            bytes[at] = uint8_t(bytes[at] ^ (1 + rng() % 255));
            PcmData pcm;
            std::string error;
            if (DecodeOggVorbis(bytes.data(), bytes.size(), pcm, error)) {
                ++decoded;
                EXPECT_EQ(pcm.channels, 1) << entry.path() << " byte " << at;
                EXPECT_LT(pcm.samples.size(), std::size_t(48000 * 60)) << entry.path() << " byte " << at;
            } else {
                ++refused;
                EXPECT_FALSE(error.empty());
            }
        }
    }
    EXPECT_EQ(clips, 52);
    EXPECT_GT(refused, 0);
    EXPECT_GT(decoded, 0);
}

} // namespace
} // namespace portolan::testing
