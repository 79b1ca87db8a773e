/*
 * Works out a clip's length from its tracks and events, and keeps the events in time order as they
 * are added.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace portolan {

float AnimationClip::length() const {
    // A negative length_ means unset. With a last key at 1.5 and an event at 2, the result is 2;
    // an empty clip gives 0.
    if (length_ >= 0) return length_;
    float end = 0;
    for (const auto& t : tracks_)
        end = std::max(end, t.EndTime());
    for (const auto& e : events_)
        end = std::max(end, e.time);
    return end;
}

AnimationTrack& AnimationClip::AddTrack(TrackProperty property, std::string targetPath, std::string propertyName) {
    tracks_.emplace_back(property, std::move(targetPath), std::move(propertyName));
    return tracks_.back();
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, std::any argument) {
    AnimationEvent e{time, std::move(functionName), std::move(argument)};
    // Events with equal times keep the order in which they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(it, std::move(e));
    return *this;
}

} // namespace portolan
