/*
 * Checks what the logger writes to its file: the line format, the folding of repeated lines,
 * rotation at a size limit and the report of a file that can't be opened. The fixture opens a log
 * in a temporary folder, and the tests close it by opening an empty path before they read it back.
 * The logger's settings are global, so TearDown puts the console and the size limit back for later
 * tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace portolan {
namespace {

// Returns the lines without their line breaks; a file that can't be opened gives an empty list.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        ASSERT_TRUE(Log::OpenFile(path));
    }
    void TearDown() override {
        // Closes the log while its temporary folder still exists, since dir is destroyed after
        // TearDown.
        Log::OpenFile("");
        Log::SetFileSizeLimit(8u << 20);
        Log::SetConsoleEnabled(true);
    }
    // Must stay declared before path: members are initialised in declaration order, and path is
    // built from dir.
    testing::TempDir dir;
    std::string path = (dir.path() / "portolan.log").string();
};

TEST_F(LogFileTest, LinesCarryATimeAndALevel) {
    Log::Warning("hull breach");
    Log::OpenFile("");
    const auto lines = FileLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[warning\] hull breach)")))
        << lines[0];
}

TEST_F(LogFileTest, RepeatedLinesAreFoldedExceptTheOnesKeptEveryTime) {
    LogCapture capture;
    Log::KeepEveryRepeat("TAKE");
    for (int i = 0; i < 5000; ++i)
        Log::Info("OutOfFuel");
    Log::Info("TAKE");
    Log::Info("TAKE");
    Log::Info("OutOfFuel");
    Log::Info("OutOfFuel");
    // Closing also writes out a pending repeat count, which is where the last expected line comes
    // from.
    Log::OpenFile("");
    std::vector<std::string> messages;
    for (const auto& line : FileLines(path))
        messages.push_back(line.substr(line.find("] ") + 2));
    // Of the 5000 equal lines the first is written and 4999 are counted; the count appears when a
    // different line arrives. TAKE is exempt and shows up twice. The last two lines fold into one
    // plus a count of 1.
    const std::vector<std::string> expected = {"OutOfFuel", "... repeated 4999 times: OutOfFuel", "TAKE", "TAKE",
                                               "OutOfFuel", "... repeated 1 times: OutOfFuel"};
    EXPECT_EQ(messages, expected);
    // 5000 from the loop and 2 at the end; the folding applies to the file, not to the capture.
    EXPECT_EQ(capture.Count("OutOfFuel"), 5002) << "sinks see every line";
}

TEST_F(LogFileTest, AFullFileMovesToOneRotatedCopy) {
    Log::SetFileSizeLimit(2000);
    // The message texts alone come to more than 3800 bytes, so the 2000 byte limit is sure to be
    // passed.
    for (int i = 0; i < 500; ++i)
        Log::Info("line " + std::to_string(i));
    Log::OpenFile("");
    EXPECT_LE(std::filesystem::file_size(path), 2000u);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 2000u);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    const auto lines = FileLines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("line 499"), std::string::npos);
}

TEST(LogTest, ALogFileThatCannotBeOpenedIsReportedOnceOnStandardError) {
    const std::string path = "/nonexistent-folder/portolan.log";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::OpenFile(path));
    EXPECT_FALSE(Log::OpenFile(path));
    const std::string err = ::testing::internal::GetCapturedStderr();
    Log::OpenFile("");
    std::size_t count = 0;
    // Counts the matches by searching on from one character past the previous one; two failed
    // opens must give one message.
    for (std::size_t at = err.find("cannot open the log file"); at != std::string::npos;
         at = err.find("cannot open the log file", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << err;
    EXPECT_NE(err.find(path), std::string::npos);
}

} // namespace
} // namespace portolan
