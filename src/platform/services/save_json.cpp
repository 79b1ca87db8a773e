/*
 * Wraps the JSON library behind a writer, a document and read-only nodes. The writer grows a tree
 * through a stack of open containers and prints it once all are closed. The document checks
 * nesting before it parses, then hands out nodes that point straight into its tree. Getters on
 * those nodes test the stored type before converting, so unsuitable values yield false instead of
 * an exception.
 */
#include "platform/services/save_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

namespace portolan {
namespace {

using Json = nlohmann::ordered_json;

// Nodes hold an untyped pointer so that the header need not name the library's type. It must point
// at a Json value; callers rule out null first.
const Json& AsJson(const void* node) {
    return *static_cast<const Json*>(node);
}

// Deepest bracket nesting outside strings; the JSON library recurses when it prints or walks
// values, so a hostile file of a million '[' must be refused before parsing.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // Brackets inside strings do not count, and an escaped quote does not end the string:
        // [["]["]] has depth 2.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

} // namespace

// State of a document being built. The pointers in open lead from the outermost unfinished
// container to the innermost. They stay valid because only the innermost one grows; adding to an
// outer container could move the child being filled.
struct SaveJsonWriter::Impl {
    Json root;
    bool hasRoot = false;
    std::vector<Json*> open;
    std::string pendingKey;
    bool hasKey = false;

    // Puts a value where the document currently stands and returns its final place in the tree, so
    // that the Begin methods can push that address. Misuse throws std::logic_error.
    Json& Place(Json value) {
        if (open.empty()) {
            if (hasRoot) throw std::logic_error("a second top-level value");
            root = std::move(value);
            hasRoot = true;
            return root;
        }
        Json& parent = *open.back();
        if (parent.is_object()) {
            if (!hasKey) throw std::logic_error("object member without a key");
            // The key is used up, so the next member needs its own Key call.
            hasKey = false;
            // Writing a key twice finds the existing slot: the later value wins and the member
            // keeps its first position.
            Json& slot = parent[pendingKey];
            slot = std::move(value);
            return slot;
        }
        parent.push_back(std::move(value));
        return parent.back();
    }
};

SaveJsonWriter::SaveJsonWriter() : impl_(std::make_unique<Impl>()) {}
SaveJsonWriter::~SaveJsonWriter() = default;

void SaveJsonWriter::Key(std::string_view name) {
    impl_->pendingKey.assign(name);
    impl_->hasKey = true;
}

void SaveJsonWriter::BeginObject() {
    impl_->open.push_back(&impl_->Place(Json::object()));
}
void SaveJsonWriter::BeginArray() {
    impl_->open.push_back(&impl_->Place(Json::array()));
}

void SaveJsonWriter::EndObject() {
    if (impl_->open.empty() || !impl_->open.back()->is_object()) throw std::logic_error("unbalanced EndObject");
    impl_->open.pop_back();
}

void SaveJsonWriter::EndArray() {
    if (impl_->open.empty() || !impl_->open.back()->is_array()) throw std::logic_error("unbalanced EndArray");
    impl_->open.pop_back();
}

void SaveJsonWriter::Null() {
    impl_->Place(Json());
}
void SaveJsonWriter::Bool(bool value) {
    impl_->Place(Json(value));
}
void SaveJsonWriter::Integer(std::int64_t value) {
    impl_->Place(Json(value));
}
void SaveJsonWriter::Unsigned(std::uint64_t value) {
    impl_->Place(Json(value));
}
void SaveJsonWriter::Double(double value) {
    impl_->Place(Json(value));
}
void SaveJsonWriter::String(std::string_view utf8) {
    impl_->Place(Json(std::string(utf8)));
}

void SaveJsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        impl_->Place(Json(double(value))); // the library writes null, which reads back as "keep the default"
        return;
    }
    // A plain cast would turn 0.1f into 0.10000000149011612. The shortest float text, "0.1", is
    // parsed as a double instead, which prints as 0.1 again. One byte of the buffer is held back
    // for the terminating zero.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) {
        impl_->Place(Json(double(value)));
        return;
    }
    *end = '\0';
    impl_->Place(Json(std::strtod(buffer, nullptr)));
}

std::string SaveJsonWriter::Dump(int indent) const {
    // Refuses a half-built document; a writer that was given no value at all prints null.
    if (!impl_->open.empty()) throw std::logic_error("document still has open containers");
    return impl_->root.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool SaveJsonNode::IsNull() const {
    return node_ && AsJson(node_).is_null();
}
bool SaveJsonNode::IsObject() const {
    return node_ && AsJson(node_).is_object();
}
bool SaveJsonNode::IsArray() const {
    return node_ && AsJson(node_).is_array();
}

SaveJsonNode SaveJsonNode::Member(std::string_view name) const {
    if (!IsObject()) return {};
    const Json& object = AsJson(node_);
    auto it = object.find(name);
    if (it == object.end()) return {};
    return SaveJsonNode(&*it);
}

std::size_t SaveJsonNode::Size() const {
    return IsArray() ? AsJson(node_).size() : 0;
}

SaveJsonNode SaveJsonNode::At(std::size_t index) const {
    // Size is 0 for missing nodes and non-arrays, so this one test covers them as well as an index
    // past the end.
    if (index >= Size()) return {};
    return SaveJsonNode(&AsJson(node_)[index]);
}

bool SaveJsonNode::GetBool(bool& out) const {
    if (!node_ || !AsJson(node_).is_boolean()) return false;
    out = AsJson(node_).get<bool>();
    return true;
}

bool SaveJsonNode::GetInt64(std::int64_t& out) const {
    if (!node_) return false;
    const Json& j = AsJson(node_);
    // The library counts unsigned values as integers too, and the parser stores 5 as unsigned but
    // -5 as signed, hence two branches.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        out = j.get<std::int64_t>();
        return true;
    }
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // 9223372036854775807 still fits; one more is refused rather than wrapping to a negative
        // number.
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return false;
        out = std::int64_t(u);
        return true;
    }
    if (j.is_number_float()) {
        // A hand-edited "5.0" is still a whole number; "5.5" or 1e300 is not.
        const double d = j.get<double>();
        // The limits lie just inside the 64-bit range of about 9.223e18, so the cast below cannot
        // overflow.
        if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return false;
        out = std::int64_t(d);
        return true;
    }
    return false;
}

bool SaveJsonNode::GetUInt64(std::uint64_t& out) const {
    if (!node_) return false;
    const Json& j = AsJson(node_);
    if (j.is_number_unsigned()) {
        out = j.get<std::uint64_t>();
        return true;
    }
    // Signed values and whole floats take the GetInt64 route: 7.0 gives 7, while -1 and 7.5 fail.
    std::int64_t s = 0;
    if (!GetInt64(s) || s < 0) return false;
    out = std::uint64_t(s);
    return true;
}

bool SaveJsonNode::GetDouble(double& out) const {
    // Integers are numbers too, so a stored 5 reads as 5.0.
    if (!node_ || !AsJson(node_).is_number()) return false;
    out = AsJson(node_).get<double>();
    return true;
}

bool SaveJsonNode::GetString(std::string& out) const {
    if (!node_ || !AsJson(node_).is_string()) return false;
    out = AsJson(node_).get<std::string>();
    return true;
}

const char* SaveJsonNode::TypeName() const {
    if (!node_) return "missing";
    return AsJson(node_).type_name();
}

struct SaveJsonDocument::Impl {
    Json root;
};

SaveJsonDocument::SaveJsonDocument() : impl_(std::make_unique<Impl>()) {}
SaveJsonDocument::~SaveJsonDocument() = default;

bool SaveJsonDocument::Parse(std::string_view utf8, std::string& error) {
    // The old tree goes first, so a failed parse leaves null rather than earlier content. Nodes
    // taken before this call must no longer be used.
    impl_->root = Json();
    // Exactly 256 levels pass; 257 are refused.
    if (NestingDepth(utf8) > kMaxDepth) {
        error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        impl_->root = Json::parse(utf8.begin(), utf8.end());
    } catch (const Json::exception& e) {
        impl_->root = Json();
        error = e.what();
        return false;
    }
    return true;
}

SaveJsonNode SaveJsonDocument::Root() const {
    // Valid even before or after a failed Parse; the node then reads as null.
    return SaveJsonNode(&impl_->root);
}

std::string SaveJsonDocument::Dump(int indent) const {
    return impl_->root.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace portolan
