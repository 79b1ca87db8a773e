// The byte-level pieces of the save encoding: scrambling and UTF-16.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/services/scramble.h"
#include "platform/services/utf16.h"

namespace portolan {
namespace {

TEST(Scramble, RoundTripsAnyBytesAndKeepsLength) {
    std::mt19937 rng(7);
    for (std::size_t length : {0u, 1u, 2u, 7u, 8u, 9u, 255u, 4096u, 10001u}) {
        std::vector<std::uint8_t> original(length);
        for (auto& b : original)
            b = std::uint8_t(rng());
        std::vector<std::uint8_t> bytes = original;
        Scramble(bytes);
        ASSERT_EQ(bytes.size(), length);
        if (length >= 8) {
            EXPECT_NE(bytes, original) << length;
        }
        Unscramble(bytes);
        EXPECT_EQ(bytes, original) << length;
    }
}

TEST(Scramble, DependsOnPositionNotJustOnTheByte) {
    // A run of one repeated byte must not come out as a run: that would leak the text's shape.
    std::vector<std::uint8_t> bytes(64, 0x20);
    Scramble(bytes);
    std::vector<std::uint8_t> distinct(bytes.begin(), bytes.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GT(distinct.size(), 32u);

    // Every input value at one position maps to a different output (a byte-wise bijection).
    for (std::size_t position : {0u, 1u, 13u, 1000u}) {
        std::vector<bool> seen(256, false);
        for (int value = 0; value < 256; ++value) {
            std::vector<std::uint8_t> one(position + 1, 0);
            one[position] = std::uint8_t(value);
            Scramble(one);
            EXPECT_FALSE(seen[one[position]]) << "position " << position << " value " << value;
            seen[one[position]] = true;
        }
    }
}

TEST(Scramble, IsStableAcrossBuilds) {
    // Save files in the field were written with these exact bytes; a change here strands them.
    std::vector<std::uint8_t> bytes = {'{', 0, '}', 0};
    Scramble(bytes);
    const std::vector<std::uint8_t> expected = {0x37, 0xEE, 0xEF, 0x54};
    EXPECT_EQ(bytes, expected);
}

TEST(Utf16, EncodesLittleEndianWithoutByteOrderMark) {
    // "Aé€𝄞": one ASCII, one two-byte, one three-byte and one four-byte UTF-8 character.
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";
    const std::vector<std::uint8_t> expected = {0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20, 0x34, 0xD8, 0x1E, 0xDD};
    EXPECT_EQ(Utf8ToUtf16Le(text), expected);

    std::string back, error;
    ASSERT_TRUE(Utf16LeToUtf8(expected, back, error)) << error;
    EXPECT_EQ(back, text);
}

TEST(Utf16, MalformedUtf8BecomesReplacementCharacters) {
    const std::string broken = "a\xFF"
                               "b\xC3"; // stray byte, then a truncated sequence at the end
    const std::vector<std::uint8_t> expected = {'a', 0, 0xFD, 0xFF, 'b', 0, 0xFD, 0xFF};
    EXPECT_EQ(Utf8ToUtf16Le(broken), expected);
}

TEST(Utf16, RejectsBytesThatAreNotUtf16) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"odd length", {'{', 0, '}'}},
        {"lone high surrogate at the end", {'a', 0, 0x34, 0xD8}},
        {"high surrogate before a plain unit", {0x34, 0xD8, 'a', 0}},
        {"lone low surrogate", {0x1E, 0xDD, 'a', 0}},
    };
    for (const auto& c : cases) {
        std::string out, error;
        EXPECT_FALSE(Utf16LeToUtf8(c.bytes, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string out, error;
    const std::vector<std::uint8_t> withMark = {0xFF, 0xFE, 'o', 0, 'k', 0};
    ASSERT_TRUE(Utf16LeToUtf8(withMark, out, error));
    EXPECT_EQ(out, "ok");
}

} // namespace
} // namespace portolan
