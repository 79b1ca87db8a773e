/*
 * Keeps a list of named getter and setter pairs on a game object, so that values can be read and
 * written by name and kind. The three Register methods build an entry and pass it to Add, which
 * keeps each name and kind pair unique. The Has, Get and Set methods go through Lookup, which
 * hides entries whose owner component is gone.
 */
#include "platform/anim/animated_properties.h"

#include "platform/core/game_object.h"

namespace portolan {

AnimatedProperties& AnimatedProperties::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<AnimatedProperties>()) return *existing;
    return *object.AddComponent<AnimatedProperties>();
}

AnimatedProperties* AnimatedProperties::Find(const GameObject& object) {
    return object.GetComponent<AnimatedProperties>();
}

void AnimatedProperties::Add(Entry entry) {
    // Registering the same name and kind again replaces the whole entry, owner included. The same
    // name under another kind is a separate entry, so a float and a colour can share one.
    for (auto& e : entries_)
        if (e.name == entry.name && e.kind == entry.kind) {
            e = std::move(entry);
            return;
        }
    entries_.push_back(std::move(entry));
}

void AnimatedProperties::RegisterFloat(const std::string& name, FloatGetter getter, FloatSetter setter,
                                       const Component* owner) {
    Entry e;
    e.name = name;
    e.getFloat = std::move(getter);
    e.setFloat = std::move(setter);
    // An entry without an owner keeps hasOwner false, and Lookup then skips the liveness test and
    // treats it as live.
    if (owner) {
        e.owner = owner->Id();
        e.hasOwner = true;
    }
    Add(std::move(e));
}

void AnimatedProperties::RegisterColor(const std::string& name, ColorGetter getter, ColorSetter setter,
                                       const Component* owner) {
    Entry e;
    e.name = name;
    e.kind = Kind::Color;
    e.getColor = std::move(getter);
    e.setColor = std::move(setter);
    if (owner) {
        e.owner = owner->Id();
        e.hasOwner = true;
    }
    Add(std::move(e));
}

void AnimatedProperties::RegisterVector(const std::string& name, VectorGetter getter, VectorSetter setter,
                                        const Component* owner) {
    Entry e;
    e.name = name;
    e.kind = Kind::Vector;
    e.getVector = std::move(getter);
    e.setVector = std::move(setter);
    if (owner) {
        e.owner = owner->Id();
        e.hasOwner = true;
    }
    Add(std::move(e));
}

void AnimatedProperties::Unregister(const std::string& name) {
    // Matches by name alone, so the float, colour and vector entries of that name all go.
    std::erase_if(entries_, [&](const Entry& e) { return e.name == name; });
}

const AnimatedProperties::Entry* AnimatedProperties::Lookup(const std::string& name, Kind kind) const {
    for (const auto& e : entries_)
        if (e.name == name && e.kind == kind) {
            // An entry with a dead owner counts as missing, which keeps its callbacks from
            // running. No later entry can match, because Add keeps the pair unique.
            if (e.hasOwner && !ObjectRegistry::Resolve(e.owner)) return nullptr;
            return &e;
        }
    return nullptr;
}

bool AnimatedProperties::HasFloat(const std::string& name) const {
    return Lookup(name, Kind::Float) != nullptr;
}
bool AnimatedProperties::HasColor(const std::string& name) const {
    return Lookup(name, Kind::Color) != nullptr;
}
bool AnimatedProperties::HasVector(const std::string& name) const {
    return Lookup(name, Kind::Vector) != nullptr;
}

bool AnimatedProperties::SetVector(const std::string& name, const Vector3& value) {
    const Entry* e = Lookup(name, Kind::Vector);
    if (!e || !e->setVector) return false;
    // Runs a copy because a setter that registers properties can make entries_ reallocate, which
    // would destroy the function object while it runs.
    VectorSetter setter = e->setVector;
    setter(value);
    return true;
}

std::optional<Vector3> AnimatedProperties::GetVector(const std::string& name) const {
    const Entry* e = Lookup(name, Kind::Vector);
    if (!e || !e->getVector) return std::nullopt;
    // The getter runs from the entry itself, not from a copy, so it must not register or
    // unregister properties.
    return e->getVector();
}

bool AnimatedProperties::SetFloat(const std::string& name, float value) {
    const Entry* e = Lookup(name, Kind::Float);
    if (!e || !e->setFloat) return false;
    FloatSetter setter = e->setFloat; // the setter may register more properties
    setter(value);
    return true;
}

bool AnimatedProperties::SetColor(const std::string& name, const Color& value) {
    const Entry* e = Lookup(name, Kind::Color);
    if (!e || !e->setColor) return false;
    ColorSetter setter = e->setColor;
    setter(value);
    return true;
}

std::optional<float> AnimatedProperties::GetFloat(const std::string& name) const {
    const Entry* e = Lookup(name, Kind::Float);
    if (!e || !e->getFloat) return std::nullopt;
    return e->getFloat();
}

std::optional<Color> AnimatedProperties::GetColor(const std::string& name) const {
    const Entry* e = Lookup(name, Kind::Color);
    if (!e || !e->getColor) return std::nullopt;
    return e->getColor();
}

} // namespace portolan
