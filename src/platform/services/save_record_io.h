#pragma once
// Field-by-name reading and writing of plain records.
//
// A record lists its fields, in declaration order, in a member template:
//     template <class V> void Visit(V& v) { v("totalCoins", totalCoins); v("owenedBoats", owenedBoats); }
// Supported field types: bool, integers, float, double, std::string, enumerations (stored as their
// integer value), std::vector and std::optional of supported types (an empty optional is null),
// 3-vectors (any type with x, y, z members) and nested records.
//
// Reading fills fields by name and leaves missing members at their current (default) values.
// A member of the wrong type is skipped (the field keeps its default) and reported. A number
// field may name its valid range, `v("fuel", fuel, Range{0, 1600})`: a value outside it is
// clamped and reported. An enumeration may declare its valid range by a function found by
// argument lookup, `constexpr int EnumValueCount(E)`, so that an unknown number in a file is
// skipped like any other bad value. Reports go to the innermost live ReadIssues, else to the log.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/save_json.h"

namespace portolan::save_io {

/// Valid values of a number field (each component of a 3-vector).
struct Range {
    double min;
    double max;
};

/// Collects the reports of the reads made while it lives (one per repaired value), instead of
/// logging them; for callers that decide themselves what a repaired record means.
class ReadIssues {
public:
    ReadIssues() : outer_(Current()) { Current() = this; }
    ~ReadIssues() { Current() = outer_; }
    ReadIssues(const ReadIssues&) = delete;
    ReadIssues& operator=(const ReadIssues&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Empty() const { return lines_.empty(); }

    static void Report(const std::string& line) {
        if (Current())
            Current()->lines_.push_back(line);
        else
            Log::Warning(line);
    }

private:
    static ReadIssues*& Current() {
        thread_local ReadIssues* current = nullptr;
        return current;
    }
    ReadIssues* outer_;
    std::vector<std::string> lines_;
};

struct FieldProbe {
    template <class F> void operator()(const char*, F&) {}
    template <class F> void operator()(const char*, F&, Range) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, FieldProbe& probe) {
    t.Visit(probe);
};

template <class T>
concept XyzVector = !Record<T> && requires(T & t) {
    { t.x } -> std::convertible_to<float>;
    { t.y } -> std::convertible_to<float>;
    { t.z } -> std::convertible_to<float>;
};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class E>
concept HasValueCount = std::is_enum_v<E> && requires(E e) {
    { EnumValueCount(e) } -> std::convertible_to<int>;
};

template <class T> void WriteValue(SaveJsonWriter& out, const T& value);

class RecordWriter {
public:
    explicit RecordWriter(SaveJsonWriter& out) : out_(out) {}
    template <class F> void operator()(const char* name, const F& field) {
        out_.Key(name);
        WriteValue(out_, field);
    }
    template <class F> void operator()(const char* name, const F& field, Range) { (*this)(name, field); }

private:
    SaveJsonWriter& out_;
};

template <class T> void WriteValue(SaveJsonWriter& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        out.Integer(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out.Integer(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        out.Unsigned(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        out.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        out.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.String(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value)
            WriteValue(out, *value);
        else
            out.Null();
    } else if constexpr (IsVector<T>::value) {
        out.BeginArray();
        for (const auto& element : value)
            WriteValue(out, element);
        out.EndArray();
    } else if constexpr (Record<T>) {
        out.BeginObject();
        RecordWriter writer(out);
        // Visit is shared with the reader and so not const; the writer only reads the fields.
        const_cast<T&>(value).Visit(writer);
        out.EndObject();
    } else if constexpr (XyzVector<T>) {
        out.BeginObject();
        out.Key("x");
        out.Float(float(value.x));
        out.Key("y");
        out.Float(float(value.y));
        out.Key("z");
        out.Float(float(value.z));
        out.EndObject();
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be saved");
    }
}

inline void ReportMismatch(const std::string& where, const char* expected, const SaveJsonNode& node) {
    ReadIssues::Report("Save data: '" + where + "' should be " + expected + " but is " + node.TypeName() +
                       "; keeping the default");
}

inline std::string NumberText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Clamps one number into its range, reporting the change.
template <class N> void ClampNumber(N& value, Range range, const std::string& where) {
    const double v = double(value);
    if (v >= range.min && v <= range.max) return;
    const double clamped = v < range.min ? range.min : range.max;
    value = static_cast<N>(clamped);
    ReadIssues::Report("Save data: '" + where + "' is " + NumberText(v) + ", outside " + NumberText(range.min) +
                       " ... " + NumberText(range.max) + "; clamped to " + NumberText(clamped));
}

template <class F> void ClampField(F& field, Range range, const std::string& where) {
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
        ClampNumber(field, range, where);
    } else if constexpr (XyzVector<F>) {
        ClampNumber(field.x, range, where + ".x");
        ClampNumber(field.y, range, where + ".y");
        ClampNumber(field.z, range, where + ".z");
    } else {
        static_assert(sizeof(F) == 0, "a range fits number and 3-vector fields only");
    }
}

template <class T> bool ReadValue(const SaveJsonNode& node, T& out, const std::string& where);

class RecordReader {
public:
    RecordReader(const SaveJsonNode& object, const std::string& where) : object_(object), where_(where) {}
    template <class F> void operator()(const char* name, F& field) {
        const SaveJsonNode member = object_.Member(name);
        if (!member.IsValid()) return;
        ReadValue(member, field, where_.empty() ? std::string(name) : where_ + "." + name);
    }
    template <class F> void operator()(const char* name, F& field, Range range) {
        const SaveJsonNode member = object_.Member(name);
        if (!member.IsValid()) return;
        const std::string where = where_.empty() ? std::string(name) : where_ + "." + name;
        if (ReadValue(member, field, where)) ClampField(field, range, where);
    }

private:
    const SaveJsonNode& object_;
    const std::string& where_;
};

template <class T> bool ReadValue(const SaveJsonNode& node, T& out, const std::string& where) {
    if constexpr (std::is_same_v<T, bool>) {
        if (node.GetBool(out)) return true;
        ReportMismatch(where, "a boolean", node);
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        std::int64_t v = 0;
        bool fits = node.GetInt64(v) && v >= std::int64_t(std::numeric_limits<U>::min()) &&
                    std::uint64_t(v) <= std::uint64_t(std::numeric_limits<U>::max());
        if constexpr (HasValueCount<T>) fits = fits && v >= 0 && v < EnumValueCount(T{});
        if (fits) {
            out = static_cast<T>(v);
            return true;
        }
        ReportMismatch(where, "a known enumeration value", node);
        return false;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        std::int64_t v = 0;
        if (node.GetInt64(v) && v >= std::int64_t(std::numeric_limits<T>::min()) &&
            v <= std::int64_t(std::numeric_limits<T>::max())) {
            out = static_cast<T>(v);
            return true;
        }
        ReportMismatch(where, "a whole number in range", node);
        return false;
    } else if constexpr (std::is_integral_v<T>) {
        std::uint64_t v = 0;
        if (node.GetUInt64(v) && v <= std::uint64_t(std::numeric_limits<T>::max())) {
            out = static_cast<T>(v);
            return true;
        }
        ReportMismatch(where, "a non-negative whole number in range", node);
        return false;
    } else if constexpr (std::is_same_v<T, float>) {
        double v = 0;
        if (node.GetDouble(v) && v >= -double(std::numeric_limits<float>::max()) &&
            v <= double(std::numeric_limits<float>::max())) {
            out = float(v);
            return true;
        }
        ReportMismatch(where, "a finite number in float range", node);
        return false;
    } else if constexpr (std::is_same_v<T, double>) {
        double v = 0;
        if (node.GetDouble(v) && std::isfinite(v)) {
            out = v;
            return true;
        }
        ReportMismatch(where, "a finite number", node);
        return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Absent and empty texts are the same thing; null is how other writers spell absent.
        if (node.IsNull()) {
            out.clear();
            return true;
        }
        if (node.GetString(out)) return true;
        ReportMismatch(where, "a string", node);
        return false;
    } else if constexpr (IsOptional<T>::value) {
        if (node.IsNull()) {
            out.reset();
            return true;
        }
        typename T::value_type value{};
        if (out) value = *out;
        if (!ReadValue(node, value, where)) return false;
        out = std::move(value);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!node.IsArray()) {
            ReportMismatch(where, "an array", node);
            return false;
        }
        T result;
        result.reserve(node.Size());
        for (std::size_t i = 0; i < node.Size(); ++i) {
            typename T::value_type element{};
            if (ReadValue(node.At(i), element, where + "[" + std::to_string(i) + "]"))
                result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (Record<T>) {
        if (!node.IsObject()) {
            ReportMismatch(where, "an object", node);
            return false;
        }
        RecordReader reader(node, where);
        out.Visit(reader);
        return true;
    } else if constexpr (XyzVector<T>) {
        if (!node.IsObject()) {
            ReportMismatch(where, "an object with x, y and z", node);
            return false;
        }
        float x = float(out.x), y = float(out.y), z = float(out.z);
        const SaveJsonNode nx = node.Member("x"), ny = node.Member("y"), nz = node.Member("z");
        if (nx.IsValid()) ReadValue(nx, x, where + ".x");
        if (ny.IsValid()) ReadValue(ny, y, where + ".y");
        if (nz.IsValid()) ReadValue(nz, z, where + ".z");
        out.x = x;
        out.y = y;
        out.z = z;
        return true;
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be loaded");
    }
}

/// Whole record to a JSON object.
template <Record T> void WriteRecord(SaveJsonWriter& out, const T& record) {
    WriteValue(out, record);
}

/// Fills record from a JSON object; false (record untouched) when the node is not an object.
template <Record T> bool ReadRecord(const SaveJsonNode& node, T& record) {
    if (!node.IsObject()) return false;
    const std::string root;
    RecordReader reader(node, root);
    record.Visit(reader);
    return true;
}

} // namespace portolan::save_io
