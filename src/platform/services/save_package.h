#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/save_record_io.h"

namespace portolan {

/// Outcome of a save package operation; the numbers are part of the contract.
enum class SaveResultCode { Success = 0, Error = 1, EmptyData = 2 };

/// Stores plain records in files: JSON in field order, as UTF-16 little-endian bytes without a
/// byte-order mark, optionally scrambled (scramble.h). Every call finishes before it returns.
class SavePackage {
public:
    using SaveCallback = std::function<void(SaveResultCode result, const std::string& message)>;
    template <class T>
    using LoadCallback =
        std::function<void(std::optional<T> record, SaveResultCode result, const std::string& message)>;

    static SavePackage& Instance();

    /// Serialise, encode, scramble if asked and replace the file atomically.
    /// onComplete (optional) gets (Success, "") or (Error, "Serialization Error: ..." / "File Write Error: ...").
    template <save_io::Record T>
    void Save(const T& record, const std::string& path, const SaveCallback& onComplete, bool encrypted) const;

    /// Read (from the content folder when fromResources), unscramble if asked, parse.
    /// onComplete gets (record, Success, ""), or (none, Error, "File does not exists <path>"),
    /// or (none, Error, "Deserialization Error: ...").
    template <save_io::Record T>
    void Load(const std::string& path, const LoadCallback<T>& onComplete, bool encrypted, bool fromResources) const;

    /// In-memory forms of the same encoding, for copies that do not live in files (the cloud copy).
    template <save_io::Record T> static std::vector<std::uint8_t> EncodeRecord(const T& record, bool encrypted);
    template <save_io::Record T>
    static bool DecodeRecord(std::span<const std::uint8_t> bytes, bool encrypted, T& record, std::string& error);

    /// JSON text <-> file bytes. DecodeText fails with the reason on bad UTF-16.
    static std::vector<std::uint8_t> EncodeText(std::string_view json, bool encrypted);
    static bool DecodeText(std::span<const std::uint8_t> bytes, bool encrypted, std::string& json, std::string& error);

    /// Bytes of one file. Missing files are told apart from unreadable ones.
    enum class ReadStatus { Ok, Missing, Failed };
    static ReadStatus ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
    /// Writes a temporary file next to path, flushes it to disk and renames it over path.
    static bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

    /// Root of the read-only resources (the content folder unless overridden, e.g. by tests).
    void SetResourceRoot(std::string root) { resourceRoot_ = std::move(root); }
    const std::string& ResourceRoot() const { return resourceRoot_; }
    std::string ResolvePath(const std::string& path, bool fromResources) const;

private:
    SavePackage();
    void Report(const SaveCallback& onComplete, SaveResultCode result, const std::string& message) const;
    // Shared non-template part of Load: the JSON text of the file, or the failure message.
    SaveResultCode ReadText(const std::string& path, bool encrypted, bool fromResources, std::string& json,
                            std::string& message) const;
    static bool SerializeToText(const std::function<void(SaveJsonWriter&)>& write, std::string& json,
                                std::string& error);
    static bool ParseRecord(const std::string& json, const std::function<bool(const SaveJsonNode&)>& read,
                            std::string& error);

    std::string resourceRoot_;
};

template <save_io::Record T>
void SavePackage::Save(const T& record, const std::string& path, const SaveCallback& onComplete, bool encrypted) const {
    std::string json;
    std::string error;
    if (!SerializeToText([&](SaveJsonWriter& out) { save_io::WriteRecord(out, record); }, json, error)) {
        Report(onComplete, SaveResultCode::Error, "Serialization Error: " + error);
        return;
    }
    const std::vector<std::uint8_t> bytes = EncodeText(json, encrypted);
    if (!WriteFileAtomically(path, bytes, error)) {
        Report(onComplete, SaveResultCode::Error, "File Write Error: " + error);
        return;
    }
    Report(onComplete, SaveResultCode::Success, "");
}

template <save_io::Record T>
void SavePackage::Load(const std::string& path, const LoadCallback<T>& onComplete, bool encrypted,
                       bool fromResources) const {
    std::string json;
    std::string message;
    const SaveResultCode result = ReadText(path, encrypted, fromResources, json, message);
    if (result != SaveResultCode::Success) {
        if (onComplete) onComplete(std::nullopt, result, message);
        return;
    }
    T record{};
    std::string error;
    if (!ParseRecord(
            json, [&](const SaveJsonNode& root) { return save_io::ReadRecord(root, record); }, error)) {
        if (onComplete) onComplete(std::nullopt, SaveResultCode::Error, "Deserialization Error: " + error);
        return;
    }
    if (onComplete) onComplete(std::move(record), SaveResultCode::Success, "");
}

template <save_io::Record T> std::vector<std::uint8_t> SavePackage::EncodeRecord(const T& record, bool encrypted) {
    std::string json;
    std::string error;
    if (!SerializeToText([&](SaveJsonWriter& out) { save_io::WriteRecord(out, record); }, json, error)) {
        Log::Error("Serialization Error: " + error);
        return {};
    }
    return EncodeText(json, encrypted);
}

template <save_io::Record T>
bool SavePackage::DecodeRecord(std::span<const std::uint8_t> bytes, bool encrypted, T& record, std::string& error) {
    std::string json;
    if (!DecodeText(bytes, encrypted, json, error)) {
        error = "Deserialization Error: " + error;
        return false;
    }
    T loaded{};
    if (!ParseRecord(
            json, [&](const SaveJsonNode& root) { return save_io::ReadRecord(root, loaded); }, error)) {
        error = "Deserialization Error: " + error;
        return false;
    }
    record = std::move(loaded);
    return true;
}

} // namespace portolan
