/*
 * Stores tween arguments as a small list of lower-case names and std::any values. Writes go
 * through SetAny and typed reads through Find, so both ignore case. A typed read tests for the
 * exact stored types it accepts and returns nullopt for the rest, which lets callers try one type
 * after another.
 */
#include "platform/anim/tween_args.h"

#include <algorithm>
#include <cctype>

#include "platform/core/game_object.h"

namespace portolan {
namespace {

std::string Lower(const std::string& key) {
    std::string out = key;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

} // namespace

// "Time" and "time" name the same entry. Overwriting keeps the entry's place, so Keys() still
// lists it where it was first set.
TweenArgs& TweenArgs::SetAny(const std::string& key, std::any value) {
    std::string name = Lower(key);
    // A bare object pointer would dangle once the object dies; keep a handle instead.
    if (auto* object = std::any_cast<GameObject*>(&value)) value = Ref<GameObject>(*object);
    for (auto& entry : entries_)
        if (entry.first == name) {
            entry.second = std::move(value);
            return *this;
        }
    entries_.emplace_back(std::move(name), std::move(value));
    return *this;
}

bool TweenArgs::Has(const std::string& key) const {
    return Find(key) != nullptr;
}

void TweenArgs::Remove(const std::string& key) {
    std::string name = Lower(key);
    std::erase_if(entries_, [&](const auto& entry) { return entry.first == name; });
}

// The pointer leads into the list: adding or removing an entry may invalidate it.
const std::any* TweenArgs::Find(const std::string& key) const {
    std::string name = Lower(key);
    for (const auto& entry : entries_)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

std::optional<float> TweenArgs::GetFloat(const std::string& key) const {
    const std::any* v = Find(key);
    if (!v) return std::nullopt;
    // any_cast matches the exact type only, so each number type needs its own test: a time given
    // as 1 is stored as int and read here as 1.0f. A bool is not taken as a number.
    if (auto* f = std::any_cast<float>(v)) return *f;
    if (auto* d = std::any_cast<double>(v)) return float(*d);
    if (auto* i = std::any_cast<int>(v)) return float(*i);
    if (auto* l = std::any_cast<long>(v)) return float(*l);
    return std::nullopt;
}

std::optional<bool> TweenArgs::GetBool(const std::string& key) const {
    const std::any* v = Find(key);
    if (!v) return std::nullopt;
    if (auto* b = std::any_cast<bool>(v)) return *b;
    return std::nullopt;
}

std::optional<std::string> TweenArgs::GetString(const std::string& key) const {
    const std::any* v = Find(key);
    if (!v) return std::nullopt;
    if (auto* s = std::any_cast<std::string>(v)) return *s;
    // Set already turns literals into std::string; a bare const char* gets here inside a
    // ready-made std::any.
    if (auto* c = std::any_cast<const char*>(v)) return std::string(*c);
    return std::nullopt;
}

std::optional<Vector3> TweenArgs::GetVector3(const std::string& key) const {
    const std::any* v = Find(key);
    if (!v) return std::nullopt;
    if (auto* p = std::any_cast<Vector3>(v)) return *p;
    // A Vector2 reads as a vector with z = 0.
    if (auto* p2 = std::any_cast<Vector2>(v)) return Vector3(p2->x, p2->y, 0.0f);
    return std::nullopt;
}

std::optional<Color> TweenArgs::GetColor(const std::string& key) const {
    const std::any* v = Find(key);
    if (!v) return std::nullopt;
    if (auto* c = std::any_cast<Color>(v)) return *c;
    return std::nullopt;
}

GameObject* TweenArgs::GetObject(const std::string& key, bool* present) const {
    const std::any* v = Find(key);
    // `present` reports the key alone: it is true with a null result when the object has died or
    // the value is of another type.
    if (present) *present = v != nullptr;
    if (!v) return nullptr;
    if (auto* ref = std::any_cast<Ref<GameObject>>(v)) return ref->Get();
    // A component stands for its object.
    if (auto* component = std::any_cast<Ref<Component>>(v)) {
        Component* c = component->Get();
        return c ? &c->gameObject() : nullptr;
    }
    return nullptr;
}

std::vector<std::string> TweenArgs::Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : entries_)
        keys.push_back(entry.first);
    return keys;
}

} // namespace portolan
