#include "platform/services/save_package.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "platform/services/scramble.h"
#include "platform/services/utf16.h"

#ifndef PORTOLAN_CONTENT_DIR
#define PORTOLAN_CONTENT_DIR "content"
#endif

namespace portolan {
namespace {

// No save file comes near this; anything bigger is not ours and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

} // namespace

SavePackage::SavePackage() : resourceRoot_(PORTOLAN_CONTENT_DIR) {}

SavePackage& SavePackage::Instance() {
    static SavePackage instance;
    return instance;
}

void SavePackage::Report(const SaveCallback& onComplete, SaveResultCode result, const std::string& message) const {
    if (onComplete) onComplete(result, message);
}

std::string SavePackage::ResolvePath(const std::string& path, bool fromResources) const {
    if (!fromResources) return path;
    if (resourceRoot_.empty()) return path;
    if (!path.empty() && path.front() == '/') return resourceRoot_ + path;
    return resourceRoot_ + "/" + path;
}

std::vector<std::uint8_t> SavePackage::EncodeText(std::string_view json, bool encrypted) {
    std::vector<std::uint8_t> bytes = Utf8ToUtf16Le(json);
    if (encrypted) Scramble(bytes);
    return bytes;
}

bool SavePackage::DecodeText(std::span<const std::uint8_t> bytes, bool encrypted, std::string& json,
                             std::string& error) {
    if (!encrypted) return Utf16LeToUtf8(bytes, json, error);
    std::vector<std::uint8_t> plain(bytes.begin(), bytes.end());
    Unscramble(plain);
    return Utf16LeToUtf8(plain, json, error);
}

SavePackage::ReadStatus SavePackage::ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                                                   std::string& error) {
    bytes.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return ReadStatus::Missing;
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return ReadStatus::Failed;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return ReadStatus::Failed;
    }
    if (size > kMaxFileBytes) {
        error = "file of " + std::to_string(size) + " bytes is too large";
        return ReadStatus::Failed;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = ErrnoText("cannot open");
        return ReadStatus::Failed;
    }
    bytes.resize(std::size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        error = "read stopped after " + std::to_string(in.gcount()) + " of " + std::to_string(size) + " bytes";
        bytes.clear();
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
}

bool SavePackage::WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                      std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText(("cannot create " + temporary).c_str());
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText(("cannot write " + temporary).c_str());
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += std::size_t(n);
    }
    // The data must be on disk before the rename makes it the save file, or a power cut
    // could leave an empty file under the real name.
    if (::fsync(fd) != 0) {
        error = ErrnoText(("cannot flush " + temporary).c_str());
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = ErrnoText(("cannot close " + temporary).c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = ErrnoText(("cannot rename " + temporary + " to " + path).c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

SaveResultCode SavePackage::ReadText(const std::string& path, bool encrypted, bool fromResources, std::string& json,
                                     std::string& message) const {
    const std::string resolved = ResolvePath(path, fromResources);
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (ReadFileBytes(resolved, bytes, error)) {
    case ReadStatus::Missing: message = "File does not exists " + resolved; return SaveResultCode::Error;
    case ReadStatus::Failed: message = "Deserialization Error: " + error; return SaveResultCode::Error;
    case ReadStatus::Ok: break;
    }
    if (!DecodeText(bytes, encrypted, json, error)) {
        message = "Deserialization Error: " + error;
        return SaveResultCode::Error;
    }
    return SaveResultCode::Success;
}

bool SavePackage::SerializeToText(const std::function<void(SaveJsonWriter&)>& write, std::string& json,
                                  std::string& error) {
    try {
        SaveJsonWriter out;
        write(out);
        json = out.Dump();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool SavePackage::ParseRecord(const std::string& json, const std::function<bool(const SaveJsonNode&)>& read,
                              std::string& error) {
    SaveJsonDocument document;
    if (!document.Parse(json, error)) return false;
    if (!read(document.Root())) {
        error = std::string("expected an object at the top, found ") + document.Root().TypeName();
        return false;
    }
    return true;
}

} // namespace portolan
