/*
 * Pins down how records become save files and come back: the JSON layout, the UTF-16 bytes, what a
 * reader forgives and what a file operation reports. Sample and Inner name their members through
 * Visit, and SavePackage goes through that to write and read them. The first tests work in memory,
 * often through JsonOf and FromJson; the fixture's tests go through real files and callbacks. A
 * bad member costs only that member and a log line, while damage to the text as a whole fails the
 * load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/math/vector.h"
#include "platform/services/save_package.h"
#include "support/temp_folder.h"

namespace portolan {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
using testing_support::WriteText;

enum class Colour { Red = 0, Green = 1, Blue = 2 };
// Only the argument's type matters, as it picks the overload. The count has to follow the enum:
// with values 0 to 2, the numbers 7, -1 and 9 used below are out of range.
constexpr int EnumValueCount(Colour) {
    return 3;
}

struct Inner {
    int n = 7;
    std::string label = "inner";
    bool operator==(const Inner&) const = default;
    // The visitor gets each name with a mutable reference, so one listing can serve both writing
    // and reading. The strings are the JSON member names, and the call order is the order in the
    // file.
    template <class V> void Visit(V& v) {
        v("n", n);
        v("label", label);
    }
};

// Holds one member of each kind the encoding has to handle. The initial values matter to the
// reading tests, since a member that is missing or refused must still have them afterwards.
struct Sample {
    bool flag = false;
    int count = 3;
    std::int64_t ticks = 0;
    float ratio = 0.5f;
    double seconds = 0;
    std::string name = "default";
    Colour colour = Colour::Green;
    Vector3 where{1, 2, 3};
    Inner inner;
    std::vector<Inner> list;
    std::optional<Inner> maybe;
    std::vector<Colour> colours;
    bool operator==(const Sample&) const = default;
    template <class V> void Visit(V& v) {
        v("flag", flag);
        v("count", count);
        v("ticks", ticks);
        v("ratio", ratio);
        v("seconds", seconds);
        v("name", name);
        v("colour", colour);
        v("where", where);
        v("inner", inner);
        v("list", list);
        v("maybe", maybe);
        v("colours", colours);
    }
};

// Nearly every value differs from Sample's default, so a member lost on the way shows up in a
// comparison. The exception is maybe, which stays absent here to show how that is written.
Sample FullSample() {
    Sample s;
    s.flag = true;
    s.count = -4;
    // Far beyond 32 bits, and expected in the JSON as plain digits without an exponent.
    s.ticks = 638400000000000000;
    s.ratio = 0.1f;
    s.seconds = 2.25;
    // Empty on purpose: it must come back as empty and not as "default".
    s.name = "";
    s.colour = Colour::Blue;
    s.where = {-1.5f, 0, 128};
    s.inner = {11, "Zoë"};
    s.list = {{1, "a"}, {2, "b"}};
    s.maybe = std::nullopt;
    s.colours = {Colour::Red, Colour::Blue};
    return s;
}

std::string JsonOf(const Sample& sample, bool encrypted = true) {
    // The same flag goes to both calls, because the bytes do not record whether they were
    // scrambled in a way this helper relies on.
    const auto bytes = SavePackage::EncodeRecord(sample, encrypted);
    std::string json, error;
    EXPECT_TRUE(SavePackage::DecodeText(bytes, encrypted, json, error)) << error;
    return json;
}

// Reads JSON text as a Sample through the real file decoding path.
Sample FromJson(const std::string& json) {
    // Starts from the defaults, so the result shows exactly which members the JSON changed.
    // Decoding itself is expected to succeed even when single members are refused.
    Sample sample;
    std::string error;
    EXPECT_TRUE(SavePackage::DecodeRecord(SavePackage::EncodeText(json, false), false, sample, error)) << error;
    return sample;
}

// The whole text is compared, so order, spacing and number format are all fixed: the float 0.1f is
// written as 0.1 without extra digits, a whole float keeps its ".0", enums are numbers and an
// absent optional is null.
TEST(SaveLayout, WritesMembersInDeclarationOrderWithPlainValues) {
    EXPECT_EQ(JsonOf(FullSample()),
              R"({"flag":true,"count":-4,"ticks":638400000000000000,"ratio":0.1,"seconds":2.25,"name":"",)"
              R"("colour":2,"where":{"x":-1.5,"y":0.0,"z":128.0},"inner":{"n":11,"label":"Zoë"},)"
              R"("list":[{"n":1,"label":"a"},{"n":2,"label":"b"}],"maybe":null,"colours":[0,2]})");
}

TEST(SaveLayout, FileBytesAreUtf16LittleEndianWhenNotScrambled) {
    const auto bytes = SavePackage::EncodeRecord(Inner{}, false);
    const std::string text = R"({"n":7,"label":"inner"})";
    // The text is 23 ASCII characters, so exactly 46 bytes leave no room for a byte order mark.
    // Each character gives its own code, then a zero high byte.
    ASSERT_EQ(bytes.size(), text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(bytes[2 * i], std::uint8_t(text[i]));
        EXPECT_EQ(bytes[2 * i + 1], 0);
    }
    const auto scrambled = SavePackage::EncodeRecord(Inner{}, true);
    // Scrambling changes the bytes but not their number.
    EXPECT_EQ(scrambled.size(), bytes.size());
    EXPECT_NE(scrambled, bytes);
}

TEST(SaveReading, RoundTripsEveryField) {
    Sample full = FullSample();
    // FullSample leaves this absent, so it is filled here to take a present optional through the
    // round trip as well.
    full.maybe = Inner{5, "present"};
    Sample back;
    std::string error;
    ASSERT_TRUE(SavePackage::DecodeRecord(SavePackage::EncodeRecord(full, true), true, back, error)) << error;
    EXPECT_EQ(back, full);
}

TEST(SaveReading, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    LogCapture log;
    // Only y is given for the vector; x and z stay at the 1 and 3 of Sample's initialiser, which
    // gives {1, 5, 3}.
    const Sample s = FromJson(R"({"count":9,"somethingNew":[1,2],"where":{"y":5}})");
    Sample expected;
    expected.count = 9;
    expected.where = {1, 5, 3};
    EXPECT_EQ(s, expected);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SaveReading, WrongTypesAreSkippedWithALogLine) {
    struct Case {
        const char* json;
        const char* member;
    };
    // Besides wrong JSON types, the list holds numbers that do not fit: 3.5 is not whole, 1e12 and
    // -9999999999 exceed an int, 18446744073709551615 is 2^64 - 1 and too big for int64, and 1e300
    // is beyond a float.
    const Case cases[] = {
        {R"({"flag":"yes"})", "flag"},
        {R"({"count":"3"})", "count"},
        {R"({"count":3.5})", "count"},
        {R"({"count":1e12})", "count"},
        {R"({"count":-9999999999})", "count"},
        {R"({"ticks":18446744073709551615})", "ticks"},
        {R"({"ratio":1e300})", "ratio"},
        {R"({"ratio":true})", "ratio"},
        {R"({"seconds":"2"})", "seconds"},
        {R"({"name":5})", "name"},
        {R"({"colour":7})", "colour"},
        {R"({"colour":-1})", "colour"},
        {R"({"colour":"Blue"})", "colour"},
        {R"({"where":[1,2,3]})", "where"},
        {R"({"where":{"x":"left"}})", "where.x"},
        {R"({"inner":[]})", "inner"},
        {R"({"list":{}})", "list"},
        {R"({"maybe":7})", "maybe"},
        {R"({"colours":"all"})", "colours"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the count below starts from zero.
        LogCapture log;
        EXPECT_EQ(FromJson(c.json), Sample{}) << c.json;
        // The quotes are part of the search, so 'where' does not match a line about 'where.x'.
        // Exactly one line is expected for a refused member.
        EXPECT_EQ(log.Count(std::string("'") + c.member + "'"), 1) << c.json;
    }
}

TEST(SaveReading, BadListElementsAreDroppedAndGoodOnesKept) {
    LogCapture log;
    // The 5 is no record and is dropped. The third element is still a record, so it is kept with n
    // at its default 7 and only its label read. Log lines use the position in the JSON, so it is
    // list[2] there although it ends up at index 1.
    const Sample s = FromJson(R"({"list":[{"n":1},5,{"n":"x","label":"y"}],"colours":[0,9,2]})");
    const std::vector<Inner> expectedList = {{1, "inner"}, {7, "y"}};
    const std::vector<Colour> expectedColours = {Colour::Red, Colour::Blue};
    EXPECT_EQ(s.list, expectedList);
    EXPECT_EQ(s.colours, expectedColours);
    EXPECT_TRUE(log.Contains("'list[1]'"));
    EXPECT_TRUE(log.Contains("'list[2].n'"));
    EXPECT_TRUE(log.Contains("'colours[1]'"));
}

TEST(SaveReading, NullTextsReadAsEmptyAndNullRecordsAsAbsent) {
    // The default name is "default", so an empty result proves that null was read as a value and
    // not skipped as a wrong type.
    const Sample s = FromJson(R"({"name":null,"maybe":null})");
    EXPECT_EQ(s.name, "");
    EXPECT_FALSE(s.maybe.has_value());
    // A present but partial record is built from Inner's own defaults, hence n is 7.
    EXPECT_EQ(FromJson(R"({"maybe":{"label":"x"}})").maybe, (Inner{7, "x"}));
}

TEST(SaveReading, WholeNumbersWrittenAsFloatsAreAccepted) {
    // 12.0 has no fraction and is taken as 12, unlike the 3.5 refused above.
    EXPECT_EQ(FromJson(R"({"count":12.0,"colour":0.0})").count, 12);
    EXPECT_EQ(FromJson(R"({"count":12.0,"colour":0.0})").colour, Colour::Red);
}

class SavePackageFiles : public ::testing::Test {
protected:
    // Several tests provoke failures on purpose; the console stays quiet for them and is switched
    // back on afterwards.
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // The initial EmptyData code and the call count of 0 let a test tell a callback that did not
    // run from one that reported a result.
    struct LoadResult {
        std::optional<Sample> record;
        SaveResultCode code = SaveResultCode::EmptyData;
        std::string message;
        int calls = 0;
    };
    // The callback writes into a local that is returned straight after Load, so this depends on
    // Load calling back before it returns.
    LoadResult LoadSample(const std::string& path, bool encrypted = true, bool fromResources = false) {
        LoadResult r;
        SavePackage::Instance().Load<Sample>(
            path,
            [&](std::optional<Sample> record, SaveResultCode code, const std::string& message) {
                r.record = std::move(record);
                r.code = code;
                r.message = message;
                ++r.calls;
            },
            encrypted, fromResources);
        return r;
    }
    std::pair<SaveResultCode, std::string> SaveSample(const Sample& s, const std::string& path, bool encrypted = true) {
        // "not called" remains in the result if Save does not run its callback before returning.
        std::pair<SaveResultCode, std::string> result{SaveResultCode::EmptyData, "not called"};
        SavePackage::Instance().Save(
            s, path,
            [&](SaveResultCode code, const std::string& message) {
                result = {code, message};
            },
            encrypted);
        return result;
    }

    TempFolder folder;
};

TEST_F(SavePackageFiles, SaveThenLoadReportsSuccessWithEmptyMessages) {
    for (bool encrypted : {true, false}) {
        const std::string path = folder.File(encrypted ? "scrambled" : "plain");
        const auto [code, message] = SaveSample(FullSample(), path, encrypted);
        EXPECT_EQ(code, SaveResultCode::Success);
        EXPECT_EQ(int(code), 0);
        EXPECT_EQ(message, "");
        // The temporary file beside the target must be gone once the save has succeeded.
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

        const LoadResult r = LoadSample(path, encrypted);
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(r.code, SaveResultCode::Success);
        EXPECT_EQ(r.message, "");
        ASSERT_TRUE(r.record);
        EXPECT_EQ(*r.record, FullSample());
    }
}

TEST_F(SavePackageFiles, SavingReplacesTheWholeFile) {
    Sample longer = FullSample();
    // Makes the first file much longer than the second; any of its bytes left behind the new text
    // would spoil the load.
    longer.list.resize(50);
    SaveSample(longer, folder.File("f"));
    SaveSample(Sample{}, folder.File("f"));
    const LoadResult r = LoadSample(folder.File("f"));
    ASSERT_TRUE(r.record);
    EXPECT_EQ(*r.record, Sample{});
}

TEST_F(SavePackageFiles, MissingFileIsAnErrorNamingThePath) {
    const std::string path = folder.File("nothing-here");
    const LoadResult r = LoadSample(path);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.code, SaveResultCode::Error);
    EXPECT_EQ(int(r.code), 1);
    // The exact wording is compared, including the path, so a change to the message breaks this
    // test.
    EXPECT_EQ(r.message, "File does not exists " + path);
    EXPECT_FALSE(r.record);
}

TEST_F(SavePackageFiles, DamagedFilesFailWithADeserializationMessage) {
    // The damaged variants below are cut or altered copies of this valid scrambled file, and each
    // is loaded with scrambling on.
    const auto good = SavePackage::EncodeRecord(FullSample(), true);
    std::vector<std::uint8_t> flipped = good;
    flipped[0] ^= 0x5A;
    std::vector<std::uint8_t> random(500);
    // A fixed pattern in place of a random generator, so each run tests the same bytes.
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = std::uint8_t(i * 131 + 7);
    std::vector<std::uint8_t> utf8Json;
    for (char c : std::string(R"({"count":4})"))
        utf8Json.push_back(std::uint8_t(c));
    // A parser that recurses once per bracket without a limit could exhaust the stack on these
    // 100000 levels; the load must report an error instead.
    std::vector<std::uint8_t> deep = SavePackage::EncodeText(std::string(100000, '['), true);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Cutting one byte leaves an odd length, which cannot be UTF-16.
    const Case cases[] = {
        {"zero length", {}},
        {"truncated in the middle", std::vector<std::uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"truncated by one byte", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"first byte damaged", flipped},
        {"random bytes", random},
        {"UTF-8 written without scrambling", utf8Json},
        {"top level is not an object", SavePackage::EncodeText("[1,2]", true)},
        {"absurdly deep nesting", deep},
    };
    for (const auto& c : cases) {
        WriteBytes(folder.File("bad"), c.bytes);
        const LoadResult r = LoadSample(folder.File("bad"));
        EXPECT_EQ(r.calls, 1) << c.what;
        EXPECT_EQ(r.code, SaveResultCode::Error) << c.what;
        // rfind with position 0 is a test for a prefix. The next check requires some detail after
        // that prefix.
        EXPECT_EQ(r.message.rfind("Deserialization Error: ", 0), 0u) << c.what << ": " << r.message;
        EXPECT_GT(r.message.size(), std::string("Deserialization Error: ").size()) << c.what;
        EXPECT_FALSE(r.record) << c.what;
    }
}

TEST_F(SavePackageFiles, WriteFailureIsReportedAndLeavesTheOldFile) {
    // A regular file cannot act as a parent folder, so no file can be created below it.
    WriteText(folder.File("blocker"), "a file, not a folder");
    const auto [code, message] = SaveSample(FullSample(), folder.File("blocker") + "/save");
    EXPECT_EQ(code, SaveResultCode::Error);
    EXPECT_EQ(message.rfind("File Write Error: ", 0), 0u) << message;

    // A folder where the file should be: the rename fails and nothing is half-written.
    std::filesystem::create_directories(folder.File("taken"));
    const auto second = SaveSample(FullSample(), folder.File("taken"));
    EXPECT_EQ(second.first, SaveResultCode::Error);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("taken") + ".tmp"));

    SavePackage::Instance().Save(FullSample(), folder.File("blocker") + "/x", nullptr, true); // no callback, no crash
}

TEST_F(SavePackageFiles, ResourcesAreReadFromTheContentRoot) {
    const std::string previous = SavePackage::Instance().ResourceRoot();
    EXPECT_FALSE(previous.empty());
    SavePackage::Instance().SetResourceRoot(folder.Path());
    std::filesystem::create_directories(folder.File("PortFiles"));
    SaveSample(FullSample(), folder.File("PortFiles/Athens"), false);

    const LoadResult found = LoadSample("PortFiles/Athens", false, true);
    const LoadResult missing = LoadSample("PortFiles/Venice", false, true);
    // The root belongs to the shared instance. It is restored before the checks because a failed
    // ASSERT_TRUE leaves the test at once, and later tests would then look in this folder.
    SavePackage::Instance().SetResourceRoot(previous);

    EXPECT_EQ(found.code, SaveResultCode::Success);
    ASSERT_TRUE(found.record);
    EXPECT_EQ(*found.record, FullSample());
    EXPECT_EQ(missing.code, SaveResultCode::Error);
    // The caller gave a relative path, but the message names the full one under the root.
    EXPECT_EQ(missing.message, "File does not exists " + folder.File("PortFiles/Venice"));
}

} // namespace
} // namespace portolan
