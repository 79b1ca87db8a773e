#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace portolan {

/// Builds one JSON document member by member, keeping members in the order they are written.
/// Game records reach it only through the field visitors of save_record_io.h, so no header
/// outside this folder sees the JSON library.
class SaveJsonWriter {
public:
    SaveJsonWriter();
    ~SaveJsonWriter();
    SaveJsonWriter(const SaveJsonWriter&) = delete;
    SaveJsonWriter& operator=(const SaveJsonWriter&) = delete;

    /// Names the next value written inside the open object.
    void Key(std::string_view name);
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Null();
    void Bool(bool value);
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    /// Written with the shortest decimal that reads back as the same float ("0.1", not "0.100000001").
    void Float(float value);
    void Double(double value);
    void String(std::string_view utf8);

    /// Compact text when indent < 0; invalid UTF-8 inside strings is replaced, never thrown.
    std::string Dump(int indent = -1) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// A read-only view of one value of a parsed SaveJsonDocument; valid while the document lives.
/// A default-constructed or missing node is invalid and answers false/0 to everything.
class SaveJsonNode {
public:
    SaveJsonNode() = default;

    bool IsValid() const { return node_ != nullptr; }
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    /// The member with this name, or an invalid node when missing or when this is not an object.
    SaveJsonNode Member(std::string_view name) const;
    /// Number of elements of an array (0 for anything else).
    std::size_t Size() const;
    SaveJsonNode At(std::size_t index) const;

    /// Each returns false, leaving out untouched, when the value has another type or does not fit.
    bool GetBool(bool& out) const;
    bool GetInt64(std::int64_t& out) const;
    bool GetUInt64(std::uint64_t& out) const;
    bool GetDouble(double& out) const;
    bool GetString(std::string& out) const;

    /// "object", "array", "string", "number", "boolean", "null" or "missing", for log lines.
    const char* TypeName() const;

private:
    friend class SaveJsonDocument;
    explicit SaveJsonNode(const void* node) : node_(node) {}
    const void* node_ = nullptr;
};

/// A parsed JSON text that keeps the order of members.
class SaveJsonDocument {
public:
    SaveJsonDocument();
    ~SaveJsonDocument();
    SaveJsonDocument(const SaveJsonDocument&) = delete;
    SaveJsonDocument& operator=(const SaveJsonDocument&) = delete;

    /// Replaces the content; false with a readable reason on malformed or absurdly nested text.
    bool Parse(std::string_view utf8, std::string& error);
    SaveJsonNode Root() const;
    std::string Dump(int indent = -1) const;

    static constexpr int kMaxDepth = 256;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace portolan
