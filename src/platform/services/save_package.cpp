/*
 * Holds the parts of saving and loading that do not depend on the record type; the templates in
 * the header chain them. Saving runs from SerializeToText through EncodeText to
 * WriteFileAtomically, and loading from ReadFileBytes through DecodeText to ParseRecord. Failures
 * travel as a false result or a status with a reason, which the templates turn into messages for
 * the callback or report.
 */
#include "platform/services/save_package.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/files.h"
#include "platform/core/resources.h"
#include "platform/services/scramble.h"
#include "platform/services/utf16.h"

namespace portolan {

SavePackage::SavePackage() = default;

const std::string& SavePackage::ResourceRoot() const {
    // Follows the game's content folder unless a caller (a test, a tool) set its own.
    return resourceRoot_ ? *resourceRoot_ : Resources::ContentRoot();
}

SavePackage& SavePackage::Instance() {
    static SavePackage instance;
    return instance;
}

void SavePackage::Report(const SaveCallback& onComplete, SaveResultCode result, const std::string& message) const {
    if (onComplete) onComplete(result, message);
}

std::string SavePackage::ResolvePath(const std::string& path, bool fromResources) const {
    if (!fromResources) return path;
    const std::string& root = ResourceRoot();
    if (root.empty()) return path;
    // Avoids a double slash: with root "/data", both "a.sav" and "/a.sav" become "/data/a.sav".
    if (!path.empty() && path.front() == '/') return root + path;
    return root + "/" + path;
}

std::vector<std::uint8_t> SavePackage::EncodeText(std::string_view json, bool encrypted) {
    std::vector<std::uint8_t> bytes = Utf8ToUtf16Le(json);
    // Scrambling works on the UTF-16 bytes, so DecodeText must undo it before converting the text
    // back.
    if (encrypted) Scramble(bytes);
    return bytes;
}

bool SavePackage::DecodeText(std::span<const std::uint8_t> bytes, bool encrypted, std::string& json,
                             std::string& error) {
    if (!encrypted) return Utf16LeToUtf8(bytes, json, error);
    // Unscramble works in place, so it gets a copy; the caller's bytes stay as read and can still
    // be kept as a damaged file's copy.
    std::vector<std::uint8_t> plain(bytes.begin(), bytes.end());
    Unscramble(plain);
    return Utf16LeToUtf8(plain, json, error);
}

SavePackage::ReadStatus SavePackage::ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                                                   std::string& error) {
    bytes.clear();
    Files::ReadResult read = Files::ReadBounded(path, Files::Caps::kSaveFile);
    error = read.error;
    switch (read.status) {
    case Files::ReadStatus::Ok:
        bytes.assign(read.bytes.begin(), read.bytes.end());
        return ReadStatus::Ok;
    case Files::ReadStatus::Missing:
        return ReadStatus::Missing;
    case Files::ReadStatus::NotRegular:
    case Files::ReadStatus::Unreadable:
        return ReadStatus::Unreadable;
    // Too large means not a save of ours: Failed makes Inspect report Corrupt, whereas the cases
    // above say the file could not be read.
    case Files::ReadStatus::TooLarge:
        return ReadStatus::Failed;
    }
    return ReadStatus::Failed;
}

bool SavePackage::WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                      std::string& error) {
    std::error_code ec;
    const std::filesystem::path target(path);
    // An error here is not reported by itself; the write below is what decides the result.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Files::WriteAtomic(path, view, &error);
}

bool SavePackage::SerializeToText(const std::function<void(SaveJsonWriter&)>& write, std::string& json,
                                  std::string& error) {
    // The writer throws on misuse, such as a member without a key or an unclosed container. That
    // becomes an error text here, and json is assigned only once Dump has succeeded.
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
    // The node points into the local document, so read must copy out what it needs before
    // returning.
    if (!read(document.Root())) {
        error = std::string("expected an object at the top, found ") + document.Root().TypeName();
        return false;
    }
    return true;
}

} // namespace portolan
