#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace portolan {

/// Whole-file reads and crash-safe writes.
namespace Files {
/// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadAll(const std::string& path);
/// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`, so a crash
/// leaves either the old file or the new one. On failure returns false and fills `error`.
bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
bool Exists(const std::string& path);
} // namespace Files

} // namespace portolan
