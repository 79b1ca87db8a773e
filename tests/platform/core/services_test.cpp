/*
 * Tests saved preferences, file access, random numbers and the system language against a real
 * folder and the process environment. The fixture points the application's data path at a folder
 * of its own and reloads the preferences, so a test starts without earlier values; the folder is
 * deleted afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "support/engine_fixture.h"

using namespace portolan;
using namespace portolan::testing;

class ServicesTest : public EngineTest {
protected:
    std::string dir;
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = ::testing::TempDir() + "portolan-services-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        // The path must be set before the reload, which reads prefs.json from it.
        Application::SetPersistentDataPath(dir);
        Prefs::Reload();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
};

TEST_F(ServicesTest, PrefsSurviveAReloadAndFallBackOnCorruptFiles) {
    Prefs::SetInt("tilt", 3);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("name", "Tolvek");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("tilt"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "Tolvek");
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_EQ(Prefs::GetInt("name", 5), 5) << "a value of another type gives the fallback";

    ASSERT_TRUE(Files::WriteAtomic(dir + "/prefs.json", "{not json"));
    LogCapture log;
    // The broken file has replaced the one that held tilt = 3, so getting -1 shows that a failed
    // reload also drops the values in memory.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("tilt", -1), -1);
    EXPECT_TRUE(log.Contains("unreadable"));
}

TEST_F(ServicesTest, AtomicWriteReplacesWholeFilesAndLeavesNoTemporary) {
    std::string path = dir + "/Game";
    ASSERT_TRUE(Files::WriteAtomic(path, std::string(1000, 'a')));
    // Five bytes over a thousand: a write in place without truncation would leave a tail and fail
    // the comparison.
    ASSERT_TRUE(Files::WriteAtomic(path, "short"));
    EXPECT_EQ(*Files::ReadAll(path), "short");
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(dir + "/no/such/folder/file", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Files::ReadAll(dir + "/absent").has_value());
}

TEST_F(ServicesTest, RandomRepeatsForTheSameSeedAndRespectsRanges) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::Range(0.0f, 10.0f));
    Random::InitState(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::Range(0.0f, 10.0f), first[size_t(i)]);
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper end, giving 3, 4 or 5; the empty range 4 to 4
        // below gives its lower end.
        int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST_F(ServicesTest, SystemLanguageFollowsTheLocale) {
    Application::SetSystemLanguageOverride("");
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Application::SystemLanguage(), "French");
    // The answer has to follow a change made after the first call, so it can't be cached there.
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(Application::SystemLanguage(), "ChineseSimplified");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Application::SystemLanguage(), "English");
    unsetenv("LC_ALL");
}
