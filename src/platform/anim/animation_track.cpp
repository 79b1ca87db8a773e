/*
 * Stores keyframes sorted by time and blends between them. The AddKey overloads pack their value
 * into a Vector4 for Insert, so Evaluate can treat every kind of track alike, and the caller reads
 * back the channels it needs.
 */
#include "platform/anim/animation_track.h"

#include <algorithm>

namespace portolan {

AnimationTrack::AnimationTrack(TrackProperty property, std::string targetPath, std::string propertyName)
    : property_(property), targetPath_(std::move(targetPath)), propertyName_(std::move(propertyName)) {
    // Only Float and Color tracks get a default name; a Vector track keeps an empty one.
    if (propertyName_.empty() && property_ == TrackProperty::Float) propertyName_ = "alpha";
    if (propertyName_.empty() && property_ == TrackProperty::Color) propertyName_ = "color";
}

void AnimationTrack::Insert(float time, const Vector4& value) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    // A key at an existing time overwrites that key's value. Times therefore stay unique, and
    // Evaluate never divides by zero.
    if (it != keys_.begin() && (it - 1)->time == time)
        (it - 1)->value = value;
    else
        keys_.insert(it, Key{time, value});
}

AnimationTrack& AnimationTrack::AddKey(float time, float value) {
    Insert(time, Vector4(value, 0, 0, 0));
    return *this;
}

AnimationTrack& AnimationTrack::AddKey(float time, const Vector3& value) {
    Insert(time, Vector4(value, 0));
    return *this;
}

AnimationTrack& AnimationTrack::AddKey(float time, const Color& value) {
    Insert(time, Vector4(value.r, value.g, value.b, value.a));
    return *this;
}

AnimationTrack& AnimationTrack::SetInterpolation(Interpolation interpolation) {
    interpolation_ = interpolation;
    return *this;
}

Vector4 AnimationTrack::Evaluate(float time) const {
    if (keys_.empty()) return {};
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The two range checks above leave time strictly between the first and last key, so both next
    // and the key before it exist.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (interpolation_ == Interpolation::Step) return a.value;
    // With keys at 1 and 3, time 1.5 gives u = 0.25, which Smooth turns into 0.15625.
    float u = (time - a.time) / (b.time - a.time);
    if (interpolation_ == Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return Vector4(a.value.x + (b.value.x - a.value.x) * u, a.value.y + (b.value.y - a.value.y) * u,
                   a.value.z + (b.value.z - a.value.z) * u, a.value.w + (b.value.w - a.value.w) * u);
}

} // namespace portolan
