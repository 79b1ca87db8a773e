#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace portolan {

/// Standard Base64 (RFC 4648 alphabet, with padding), as the cloud copy of the progress record is stored.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// Strict: any character outside the alphabet, missing padding or trailing bits fail (bytes untouched).
    static bool Decode(std::string_view text, std::vector<std::uint8_t>& bytes);
};

} // namespace portolan
