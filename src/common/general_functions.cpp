#include "common/general_functions.h"

#include <cstdio>

namespace portolan {
namespace {

int ChannelByte(float channel) {
    // Truncated, as the tag format expects; out-of-range channels are clamped so the tag stays 6 digits.
    int value = static_cast<int>(channel * 255.0f);
    if (value < 0) return 0;
    if (value > 255) return 255;
    return value;
}

} // namespace

std::string GeneralFunctions::ColoredText(const std::string& initialString, const Color& color) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b));
    return "<color=" + std::string(hex) + ">" + initialString + "</color>";
}

std::string GeneralFunctions::AddSpaceInString(const std::string& word) {
    std::string result = word;
    // Walking backwards keeps the indices of the letters still to visit valid after each insert.
    for (size_t i = result.size(); i-- > 2;)
        if (result[i] >= 'A' && result[i] <= 'Z') result.insert(i, 1, ' ');
    return result;
}

} // namespace portolan
