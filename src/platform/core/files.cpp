/*
 * Wraps POSIX file calls so that callers get a status or a message in words instead of errno.
 * Reads check the opened descriptor and hold a byte cap; replacing writes go through a temporary
 * file, a flush, a rename and a folder flush. Whoever cleans up leftover temporaries should first
 * hold the FolderLock, because a live WriteAtomic uses names of the same shape. Errno passes
 * between the steps as hidden state, so it is saved wherever a close or unlink comes before the
 * message is built.
 */
#include "platform/core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/log.h"

namespace portolan::Files {
namespace {

// Call this before anything else that may change errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

// A bare name such as "a.sav" has no parent part and gives ".", which open accepts where an empty
// string would fail.
std::string ParentFolder(const std::string& path) {
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// write may take fewer bytes than asked, so this goes on from where the last call stopped. On
// false, part of the bytes may already be in the file, and errno holds the reason.
bool WriteFully(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

// A rename is only durable once the folder's entry is on disk too.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // EINVAL means that this file system cannot fsync a folder; that counts as success, since
    // nothing more can be done.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

ReadResult ReadBounded(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        result.error = std::strerror(err);
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there
        // either.
        result.status = (err == ENOENT || err == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
        // Opening a socket gives ENXIO; links that run in a circle give ELOOP.
        if (err == ENXIO || err == ELOOP) result.status = ReadStatus::NotRegular;
        return result;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the file checked is the file read even if the name is
    // replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        result.status = ReadStatus::Unreadable;
        result.error = ErrnoText();
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::NotRegular;
        result.error = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
        ::close(fd);
        return result;
    }
    if (std::uintmax_t(info.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "file of " + std::to_string(info.st_size) + " bytes is larger than the limit of " +
                       std::to_string(maxBytes);
        ::close(fd);
        return result;
    }
    // The size is a hint only: the file may change while it is read, so the cap is enforced on the
    // bytes actually read.
    result.bytes.resize(std::size_t(info.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            // The buffer may grow to one byte over the cap, and that byte tells a full file from
            // one too large. With a cap of 10, a 10-byte file grows the buffer to 11 and the next
            // read returns 0, so it passes; if an 11th byte arrives, the loop stops here and the
            // check below refuses it. A file that reports size 0 but has content is read the same
            // way.
            if (got >= maxBytes + 1) break;
            result.bytes.resize(std::min(maxBytes + 1, got + 4096));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Unreadable;
            result.error = ErrnoText();
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "file grew beyond the limit of " + std::to_string(maxBytes) + " bytes while read";
        result.bytes.clear();
        return result;
    }
    // Cuts off the unused tail left by the last growth, or by a file that shrank.
    result.bytes.resize(got);
    result.status = ReadStatus::Ok;
    return result;
}

std::optional<std::string> ReadContent(const std::string& path, std::size_t maxBytes, std::string_view what) {
    ReadResult read = ReadBounded(path, maxBytes);
    // The explicit move matters: returning a member of a local would otherwise copy the whole
    // content.
    if (read.status == ReadStatus::Ok) return std::move(read.bytes);
    Log::Warning(std::string(what) + ": cannot read " + path + ": " + read.error);
    return std::nullopt;
}

std::optional<std::string> ReadAll(const std::string& path) {
    ReadResult read = ReadBounded(path, Caps::kSaveFile);
    if (read.status != ReadStatus::Ok) return std::nullopt;
    return std::move(read.bytes);
}

bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + ErrnoText();
        return false;
    };
    // mkstemp creates the file with O_CREAT|O_EXCL under a name nobody else has: a link planted
    // at the name cannot redirect the write, and two processes never share a temporary file.
    std::string temp = path + ".tmp-XXXXXX";
    // The six X are overwritten in place, so from here on temp holds the real file name.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file beside " + path);
    auto abandon = [&](const std::string& what) {
        // close and unlink may change errno, and fail builds its message from it.
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return fail(what);
    };
    // mkostemp creates the file readable by its owner alone; fchmod sets the final mode regardless
    // of the umask.
    if (::fchmod(fd, 0644) != 0) return abandon("cannot set the mode of " + temp);
    if (!WriteFully(fd, bytes)) return abandon("cannot write " + temp);
    // Must come before the rename: otherwise a crash could leave the new name on a file whose data
    // never reached the disk.
    if (::fsync(fd) != 0) return abandon("cannot flush " + temp);
    // Does not go through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot close " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot replace " + path);
    }
    // The new content is already in place here, so false at this point does not mean that the old
    // file is still there.
    if (!SyncFolder(ParentFolder(path))) return fail("cannot flush the folder of " + path);
    return true;
}

std::optional<std::string> WriteNumberedCopy(const std::string& base, std::string_view bytes, std::string* error) {
    for (int n = 1; n < 100000; ++n) {
        const std::string name = base + "-" + std::to_string(n);
        // O_EXCL checks and creates in one step, so an existing copy is never overwritten. With
        // "-1" and "-3" taken, the result is "-2".
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name moves on to the next number; any other error ends the search.
            if (errno == EEXIST) continue;
            if (error) *error = "cannot create " + name + ": " + ErrnoText();
            return std::nullopt;
        }
        const bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
        const int saved = errno;
        ::close(fd);
        if (!ok) {
            ::unlink(name.c_str());
            if (error) *error = "cannot write " + name + ": " + std::strerror(saved);
            return std::nullopt;
        }
        SyncFolder(ParentFolder(name));
        return name;
    }
    if (error) *error = "no free name after " + base;
    return std::nullopt;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

int RemoveLeftoverTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be opened gives an empty loop and the result 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const std::size_t at = name.rfind(".tmp-");
        // Eleven is ".tmp-" plus the six characters mkostemp fills in: "a.sav.tmp-Ab12Cd" has the
        // mark at 5 and a length of 16. A name with nothing before the mark is left alone.
        if (at == std::string::npos || at == 0 || name.size() != at + 11) continue;
        // is_regular_file follows links, hence the separate link test.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) {
    // Leaves the source without a descriptor, so the lock is released once, by the new holder.
    other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Closing the descriptor gives up the lock this object held until now.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::Result FolderLock::Acquire(const std::string& folder, FolderLock& out, std::string* error) {
    const std::string path = folder + "/.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + ErrnoText();
        return Result::Failed;
    }
    // flock locks belong to the open file description, so a second open in this very process is
    // refused as well; the lock goes with the descriptor, also when the process is killed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        if (error) *error = "cannot lock " + path + ": " + std::strerror(err);
        return Result::Failed;
    }
    // Drops a lock that out held before. This happens only after success, so on Busy or Failed out
    // keeps what it had; asking again for the folder that out already holds gives Busy.
    out = FolderLock();
    out.fd_ = fd;
    return Result::Locked;
}

} // namespace portolan::Files
