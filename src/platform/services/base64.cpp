/*
 * Converts bytes to Base64 text and back through libsodium, which fills buffers sized by the
 * caller, so both directions allocate for the longest result first and trim afterwards.
 */
#include "platform/services/base64.h"

#include <sodium.h>

namespace portolan {

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    text.resize(text.size() - 1); // the encoder writes a terminating zero
    return text;
}

bool Base64::Decode(std::string_view text, std::vector<std::uint8_t>& bytes) {
    // One spare group of three covers the division rounding down: 8 characters decode to at most 6
    // bytes and get room for 9.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    if (end != text.data() + text.size()) return false; // stopped early: not all of it was Base64
    out.resize(length);
    bytes = std::move(out);
    return true;
}

} // namespace portolan
