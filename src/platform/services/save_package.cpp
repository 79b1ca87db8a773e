#include "platform/services/save_package.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/files.h"
#include "platform/services/scramble.h"
#include "platform/services/utf16.h"

#ifndef PORTOLAN_CONTENT_DIR
#define PORTOLAN_CONTENT_DIR "content"
#endif

namespace portolan {
namespace {

// No save file comes near this; anything bigger is not ours and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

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
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Files::WriteAtomic(path, view, &error);
}

SaveResultCode SavePackage::ReadText(const std::string& path, bool encrypted, bool fromResources, std::string& json,
                                     std::string& message) const {
    const std::string resolved = ResolvePath(path, fromResources);
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (ReadFileBytes(resolved, bytes, error)) {
    case ReadStatus::Missing:
        message = "File does not exists " + resolved;
        return SaveResultCode::Error;
    case ReadStatus::Failed:
        message = "Deserialization Error: " + error;
        return SaveResultCode::Error;
    case ReadStatus::Ok:
        break;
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
