/*
 * Runs the file helpers against a real temporary folder: bounded reads, atomic writes, numbered
 * copies and folder locks. Each test sets up the awkward entries itself, such as links, a pipe or
 * a missing folder, and then compares the reported status with what is really on disk. The set-up
 * relies on POSIX calls and on /dev/zero, so it needs a Unix-like system.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "platform/core/files.h"
#include "support/temp_dir.h"

namespace portolan {
namespace {

// Reads through a plain stream instead of Files, so the checks on written bytes don't depend on
// the code under test. A file that can't be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FilesTest, BoundedReadsTellEveryKindOfFailureApart) {
    testing::TempDir dir;
    const auto at = [&](const char* name) { return (dir.path() / name).string(); };
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // read.
    std::ofstream(at("ok")) << "hello";
    std::ofstream(at("big")) << std::string(100, 'x');
    std::filesystem::create_directory(at("folder"));
    // Opening a pipe for reading normally blocks until a writer comes, so a reader that doesn't
    // guard against this would hang the test here.
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
    // /dev/zero has no end. Reached through a link, it must be judged by what the link points at,
    // just as link-to-ok counts as a regular file.
    std::filesystem::create_symlink("/dev/zero", at("zero"));
    std::filesystem::create_symlink(at("ok"), at("link-to-ok"));
    struct Case {
        const char* name;
        Files::ReadStatus status;
    };
    const Case cases[] = {
        {"ok", Files::ReadStatus::Ok},
        {"link-to-ok", Files::ReadStatus::Ok},
        {"missing", Files::ReadStatus::Missing},
        {"big", Files::ReadStatus::TooLarge},
        {"folder", Files::ReadStatus::NotRegular},
        {"fifo", Files::ReadStatus::NotRegular},
        {"zero", Files::ReadStatus::NotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a bound of 50, the 5 bytes of "hello" fit and the 100 bytes of "big" do not.
        const Files::ReadResult read = Files::ReadBounded(at(c.name), 50);
        EXPECT_EQ(read.status, c.status) << read.error;
        // A failed read hands back no partial bytes, even for the file that is merely too large.
        EXPECT_EQ(read.bytes, c.status == Files::ReadStatus::Ok ? "hello" : "");
        EXPECT_EQ(read.error.empty(), c.status == Files::ReadStatus::Ok);
    }
}

TEST(FilesTest, AtomicWritesNeverFollowALinkAtTheOldTemporaryNameAndLeaveNoTemporaryFile) {
    testing::TempDir dir;
    const std::string target = (dir.path() / "Player").string();
    const std::string victim = (dir.path() / "victim").string();
    std::ofstream(victim) << "precious";
    // Occupies the name target + ".tmp" with a link; a write that opened this name and followed it
    // would overwrite the victim.
    std::filesystem::create_symlink(victim, target + ".tmp");
    std::string error;
    ASSERT_TRUE(Files::WriteAtomic(target, "new bytes", &error)) << error;
    EXPECT_EQ(Slurp(target), "new bytes");
    EXPECT_EQ(Slurp(victim), "precious");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 3) << "Player, victim and the planted link, nothing else";

    // A link in place of the target itself is replaced, not written through.
    std::filesystem::remove(target);
    std::filesystem::create_symlink(victim, target);
    ASSERT_TRUE(Files::WriteAtomic(target, "again", &error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(Slurp(victim), "precious");
}

TEST(FilesTest, NumberedCopiesTakeTheNextFreeName) {
    testing::TempDir dir;
    const std::string base = (dir.path() / "Player.corrupt").string();
    std::string error;
    EXPECT_EQ(Files::WriteNumberedCopy(base, "one", &error), base + "-1");
    EXPECT_EQ(Files::WriteNumberedCopy(base, "two", &error), base + "-2");
    std::filesystem::remove(base + "-1");
    // Number 1 is free again while 2 is still taken, so the gap is filled before 3 is used.
    EXPECT_EQ(Files::WriteNumberedCopy(base, "three", &error), base + "-1");
    EXPECT_EQ(Slurp(base + "-2"), "two");
    EXPECT_EQ(Slurp(base + "-1"), "three");
}

TEST(FilesTest, OnlyOneHolderOfAFolderLockAtATime) {
    testing::TempDir dir;
    Files::FolderLock first, second;
    ASSERT_EQ(Files::FolderLock::Acquire(dir.str(), first), Files::FolderLock::Result::Locked);
    EXPECT_EQ(Files::FolderLock::Acquire(dir.str(), second), Files::FolderLock::Result::Busy);
    EXPECT_FALSE(second.Held());
    // Assigning an empty lock over the held one releases the folder, which lets second acquire it.
    first = Files::FolderLock();
    EXPECT_EQ(Files::FolderLock::Acquire(dir.str(), second), Files::FolderLock::Result::Locked);
    std::string error;
    Files::FolderLock none;
    EXPECT_EQ(Files::FolderLock::Acquire((dir.path() / "missing").string(), none, &error),
              Files::FolderLock::Result::Failed);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace portolan
