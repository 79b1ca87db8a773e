/*
 * Checks the sound content itself rather than the code that plays it. One test looks up a fixed
 * list of names as resources; the other walks the sound folder, decodes each ogg or wav file and
 * measures its samples. Loops reads the folder's README to tell which files repeat, and those get
 * a further check of the join between end and start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace portolan::testing {
namespace {

std::string SoundsDir() {
    return Resources::ContentPath("Sounds");
}

/// File stems the content README marks as loops.
std::set<std::string> Loops() {
    // A row counts when it starts with a bar and has a yes cell. The name runs from the third
    // character to the next space and loses its extension, so "| Waves.ogg | yes |" gives "Waves";
    // a file name with a space would be cut short. An unreadable README gives an empty set.
    std::set<std::string> loops;
    std::ifstream in(SoundsDir() + "/README.md");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("| ", 0) == 0 && line.find("| yes |") != std::string::npos)
            loops.insert(std::filesystem::path(line.substr(2, line.find(' ', 2) - 2)).stem().string());
    return loops;
}

TEST(ContentSoundsTest, EverySoundNameHasAFile) {
    const char* names[] = {"PopupOpen",    "PopupClose",         "ButtonGenericTap", "PayButton",     "ReceiveMoney",
                           "PlayButton",   "ActionDeniedButton", "MissionComplete",  "MessageBoard",  "RadarWarning",
                           "BoatHit",      "HarborSound",        "Seagull_1",        "Seagull_2",     "Seagull_3",
                           "Seagull_4",    "AreaDocking_1",      "AreaDocking_2",    "AreaDocking_3", "AreaDocking_4",
                           "RadioVoice_1", "RadioVoice_2",       "RadioVoice_3",     "RadioVoice_4",  "RadioVoice_5",
                           "RadioVoice_6", "RadioVoice_7"};
    // A failed lookup is reported by the expectation with its name. Expectations do not leave the
    // test, so the console is switched on again below.
    Log::SetConsoleEnabled(false);
    for (const char* name : names)
        EXPECT_NE(AudioClip::TryLoadResource(std::string("Sounds/") + name), nullptr) << name;
    Log::SetConsoleEnabled(true);
}

TEST(ContentSoundsTest, EveryFileDecodesIsAudibleAndLoopsHaveNoSeam) {
    const std::set<std::string> loops = Loops();
    // Without this, an empty or unparsed README would let the seam check pass by skipping it.
    ASSERT_GE(loops.size(), 10u) << "the README lists the loops";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SoundsDir())) {
        if (entry.path().extension() != ".ogg" && entry.path().extension() != ".wav") continue;
        const std::string stem = entry.path().stem().string();
        auto clip = AudioClip::Load(entry.path().string());
        ASSERT_NE(clip, nullptr) << stem;
        EXPECT_GT(clip->length(), 0.04f) << stem;
        EXPECT_EQ(clip->channels(), 1) << stem << ": mono, so it can be placed in 3D";
        // Samples are 16-bit with a full scale of 32767, so the limit of 3000 is about 9 percent
        // of it.
        int peak = 0;
        for (int16_t s : clip->data())
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000) << stem << " is nearly silent";
        if (loops.count(stem)) {
            // The step from the last sample back to the first must look like any other step.
            const auto& d = clip->data();
            // Averages the absolute step between neighbouring samples. With an average of 100 the
            // seam may reach 8 * 100 + 200 = 1000; the fixed 200 leaves room for very quiet loops.
            double typical = 0;
            for (size_t i = 1; i < d.size(); ++i)
                typical += std::abs(d[i] - d[i - 1]);
            typical /= double(d.size() - 1);
            double seam = std::abs(int(d.front()) - int(d.back()));
            EXPECT_LT(seam, 8.0 * typical + 200.0) << stem << " clicks where it repeats";
            EXPECT_GE(clip->length(), 2.9f) << stem;
        }
        ++checked;
    }
    // Guards against a wrong or nearly empty folder, where the loop would have little to fail on.
    EXPECT_GE(checked, 40);
}

} // namespace
} // namespace portolan::testing
