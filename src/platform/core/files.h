#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace portolan {

/// Whole-file reads with bounds, crash-safe writes and the data-folder lock.
namespace Files {

/// Why a bounded read gave no bytes.
enum class ReadStatus {
    Ok,
    Missing,    ///< nothing at the path
    NotRegular, ///< a folder, device, FIFO or socket
    TooLarge,   ///< bigger than the caller's cap
    Unreadable, ///< there, but the process may not open or read it (permissions, I/O)
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error; ///< the reason in words when status is not Ok
};

/// Reads a regular file of at most maxBytes. Never blocks on a FIFO, never follows /dev/zero.
ReadResult ReadBounded(const std::string& path, std::size_t maxBytes);

/// Size caps of the content kinds; nothing we ship comes near them.
namespace Caps {
constexpr std::size_t kTextFile = 4u << 20;   ///< port table, scripts, text tables
constexpr std::size_t kSaveFile = 64u << 20;  ///< save files and port layouts
constexpr std::size_t kBinaryGrid = 1u << 30; ///< the height grid
constexpr std::size_t kSound = 64u << 20;     ///< one sound clip
} // namespace Caps

/// A content file for a loader: the bytes, or nothing after one log line
/// "<what>: cannot read <path>: <reason>" (a warning), so the caller only picks its fallback.
std::optional<std::string> ReadContent(const std::string& path, std::size_t maxBytes, std::string_view what);

/// The file's bytes (regular files up to the save-file cap), or nothing when it cannot be read.
std::optional<std::string> ReadAll(const std::string& path);

/// Writes a fresh temporary file beside `path` (unique name, never through a link), flushes it,
/// renames it over `path` and flushes the folder, so a crash leaves either the old file or the new
/// one. On failure returns false and fills `error`.
bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

/// Writes `bytes` to the first free name "<base>-1", "<base>-2", ... (created exclusively, flushed).
/// Returns the name used, or nothing with `error` filled.
std::optional<std::string> WriteNumberedCopy(const std::string& base, std::string_view bytes, std::string* error);

bool Exists(const std::string& path);

/// Removes the temporary files that WriteAtomic leaves when the process is killed mid-write
/// ("<name>.tmp-XXXXXX"); only safe while holding the folder's lock. Returns how many went.
int RemoveLeftoverTemporaries(const std::string& folder);

/// Holds an exclusive lock on a folder ("<folder>/.lock") while it lives; a second holder, in
/// this or another process, is refused.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Locked, Busy, Failed };
    /// Busy when another holder has it; Failed (with `error`) when the lock file cannot be made.
    static Result Acquire(const std::string& folder, FolderLock& out, std::string* error = nullptr);
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace Files

} // namespace portolan
