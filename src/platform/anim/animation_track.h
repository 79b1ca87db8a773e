#pragma once
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

/// What a track drives on its target object.
enum class TrackProperty {
    LocalPosition,
    LocalScale,
    LocalEulerAngles,
    /// A colour registered in the target's AnimatedProperties under `propertyName`.
    Color,
    /// A float registered in the target's AnimatedProperties (opacity is "alpha").
    Float,
    /// A Vector3 registered in the target's AnimatedProperties (a widget's anchored position, say).
    Vector,
};

enum class Interpolation {
    Linear,
    /// Eases in and out of every key (smooth step between keys).
    Smooth,
    /// Holds each key's value until the next key.
    Step,
};

/// One animated value over time: keys of up to four channels (x y z, r g b a, or a single float),
/// sorted by time. Before the first key it holds the first value, after the last the last.
class AnimationTrack {
public:
    struct Key {
        float time = 0;
        Vector4 value;
    };

    AnimationTrack(TrackProperty property, std::string targetPath = {}, std::string propertyName = {});

    AnimationTrack& AddKey(float time, float value);
    AnimationTrack& AddKey(float time, const Vector3& value);
    AnimationTrack& AddKey(float time, const Color& value);
    AnimationTrack& SetInterpolation(Interpolation interpolation);

    TrackProperty property() const { return property_; }
    /// Child path below the animated object ("Panel/Icon"); empty for the object itself.
    const std::string& targetPath() const { return targetPath_; }
    const std::string& propertyName() const { return propertyName_; }
    Interpolation interpolation() const { return interpolation_; }
    const std::vector<Key>& keys() const { return keys_; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    Vector4 Evaluate(float time) const;

private:
    void Insert(float time, const Vector4& value);

    TrackProperty property_;
    std::string targetPath_;
    std::string propertyName_;
    Interpolation interpolation_ = Interpolation::Linear;
    std::vector<Key> keys_;
};

} // namespace portolan
