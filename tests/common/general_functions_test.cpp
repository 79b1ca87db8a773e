/*
 * Checks two text helpers against fixed inputs: one puts spaces into joined capitalised words, the
 * other wraps text in a colour tag built from float channels.
 */
#include <gtest/gtest.h>

#include "common/general_functions.h"

using namespace portolan;

// Capitals at index 0 and 1 never get a space, so "ABcd" and "aB" stay whole, while the Z of "XYZ"
// at index 2 is split off.
TEST(GeneralFunctions, AddSpaceInStringSplitsCapitalsFromTheThirdCharacterOn) {
    struct Case {
        const char* word;
        const char* expected;
    } cases[] = {
        {"Alexandria", "Alexandria"},
        {"TelAviv", "Tel Aviv"},
        {"LittleDotty", "Little Dotty"},
        {"ABcd", "ABcd"},
        {"AbCdEf", "Ab Cd Ef"},
        {"aB", "aB"},
        {"", ""},
        {"XYZ", "XY Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeneralFunctions::AddSpaceInString(c.word), c.expected) << c.word;
}

// The alpha of 0.2 leaves no trace in the tag.
TEST(GeneralFunctions, ColoredTextWritesTruncatedUpperCaseHexAndIgnoresAlpha) {
    EXPECT_EQ(GeneralFunctions::ColoredText("LOW FUEL", Color(1, 0, 0, 0.2f)), "<color=#FF0000>LOW FUEL</color>");
    // 0.5 * 255 = 127.5 is truncated to 7F, not rounded to 80.
    EXPECT_EQ(GeneralFunctions::ColoredText("x", Color(0.5f, 0.0392f, 1, 1)), "<color=#7F09FF>x</color>");
    // Out-of-range channels are clamped so the tag keeps its six digits.
    EXPECT_EQ(GeneralFunctions::ColoredText("x", Color(2, -1, 0, 1)), "<color=#FF0000>x</color>");
}
