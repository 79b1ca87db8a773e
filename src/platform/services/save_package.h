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

/// What a save file turned out to be when read.
enum class SaveFileState {
    Ok,         ///< read cleanly, every member fits its field
    Missing,    ///< no file
    Unreadable, ///< there, but it cannot be read (permissions, I/O, not a regular file)
    Corrupt,    ///< read, but not a record of ours (bad encoding, not JSON, too large)
    Repaired,   ///< a record, but some values had the wrong type or lay outside their range
};

/// The full verdict on one save file; the game and the save tool act on the same verdict.
template <class T> struct SaveFileReport {
    SaveFileState state = SaveFileState::Missing;
    T record{};                       ///< the record (defaults unless Ok or Repaired)
    std::string message;              ///< the reason, unless Ok or Repaired
    std::vector<std::string> repairs; ///< one line per value that was replaced or clamped
    std::vector<std::uint8_t> bytes;  ///< the file as read, to keep a copy of a damaged one
};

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

    /// Reads and judges one save file without logging; see SaveFileState.
    template <save_io::Record T> SaveFileReport<T> Inspect(const std::string& path, bool encrypted) const;

    /// In-memory forms of the same encoding, for copies that do not live in files (the cloud copy).
    template <save_io::Record T> static std::vector<std::uint8_t> EncodeRecord(const T& record, bool encrypted);
    template <save_io::Record T>
    static bool DecodeRecord(std::span<const std::uint8_t> bytes, bool encrypted, T& record, std::string& error);

    /// JSON text <-> file bytes. DecodeText fails with the reason on bad UTF-16.
    static std::vector<std::uint8_t> EncodeText(std::string_view json, bool encrypted);
    static bool DecodeText(std::span<const std::uint8_t> bytes, bool encrypted, std::string& json, std::string& error);

    /// Bytes of one file. Missing files are told apart from unreadable ones (permissions, I/O, not a
    /// regular file) and from ones too large to be ours (Failed).
    enum class ReadStatus { Ok, Missing, Unreadable, Failed };
    static ReadStatus ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
    /// Writes a temporary file next to path, flushes it to disk and renames it over path.
    static bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

    /// Root of the read-only resources (the content folder unless overridden, e.g. by tests).
    void SetResourceRoot(std::string root) { resourceRoot_ = std::move(root); }
    const std::string& ResourceRoot() const;
    std::string ResolvePath(const std::string& path, bool fromResources) const;

private:
    SavePackage();
    void Report(const SaveCallback& onComplete, SaveResultCode result, const std::string& message) const;
    static bool SerializeToText(const std::function<void(SaveJsonWriter&)>& write, std::string& json,
                                std::string& error);
    static bool ParseRecord(const std::string& json, const std::function<bool(const SaveJsonNode&)>& read,
                            std::string& error);

    std::optional<std::string> resourceRoot_;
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

template <save_io::Record T> SaveFileReport<T> SavePackage::Inspect(const std::string& path, bool encrypted) const {
    SaveFileReport<T> report;
    std::string error;
    switch (ReadFileBytes(path, report.bytes, error)) {
    case ReadStatus::Missing:
        report.state = SaveFileState::Missing;
        report.message = "File does not exists " + path;
        return report;
    case ReadStatus::Unreadable:
        report.state = SaveFileState::Unreadable;
        report.message = error;
        return report;
    case ReadStatus::Failed:
        report.state = SaveFileState::Corrupt;
        report.message = "Deserialization Error: " + error;
        return report;
    case ReadStatus::Ok:
        break;
    }
    std::string json;
    if (!DecodeText(report.bytes, encrypted, json, error)) {
        report.state = SaveFileState::Corrupt;
        report.message = "Deserialization Error: " + error;
        return report;
    }
    T record{};
    save_io::ReadIssues issues;
    if (!ParseRecord(
            json, [&](const SaveJsonNode& root) { return save_io::ReadRecord(root, record); }, error)) {
        report.state = SaveFileState::Corrupt;
        report.message = "Deserialization Error: " + error;
        return report;
    }
    report.record = std::move(record);
    report.repairs = issues.Lines();
    report.state = report.repairs.empty() ? SaveFileState::Ok : SaveFileState::Repaired;
    return report;
}

template <save_io::Record T>
void SavePackage::Load(const std::string& path, const LoadCallback<T>& onComplete, bool encrypted,
                       bool fromResources) const {
    SaveFileReport<T> report = Inspect<T>(ResolvePath(path, fromResources), encrypted);
    for (const std::string& line : report.repairs)
        Log::Warning(line);
    switch (report.state) {
    case SaveFileState::Ok:
    case SaveFileState::Repaired:
        if (onComplete) onComplete(std::move(report.record), SaveResultCode::Success, "");
        return;
    case SaveFileState::Unreadable:
        if (onComplete) onComplete(std::nullopt, SaveResultCode::Error, "Deserialization Error: " + report.message);
        return;
    case SaveFileState::Missing:
    case SaveFileState::Corrupt:
        if (onComplete) onComplete(std::nullopt, SaveResultCode::Error, report.message);
        return;
    }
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
