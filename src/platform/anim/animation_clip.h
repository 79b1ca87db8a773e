#pragma once
#include <any>
#include <deque>
#include <string>
#include <vector>

#include "platform/anim/animation_track.h"

namespace portolan {

/// A call made by name on the animated object when a clip passes `time` (seconds).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::any argument;
};

/// Keyframe tracks and timed events that an animator state plays.
class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, bool loop = false) : name_(std::move(name)), loop_(loop) {}

    const std::string& name() const { return name_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// Seconds; the latest key or event unless set explicitly.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    AnimationTrack& AddTrack(TrackProperty property, std::string targetPath = {}, std::string propertyName = {});
    AnimationClip& AddEvent(float time, std::string functionName, std::any argument = {});

    const std::deque<AnimationTrack>& tracks() const { return tracks_; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    std::string name_;
    bool loop_;
    float length_ = -1;
    std::deque<AnimationTrack> tracks_; // deque: AddTrack references stay valid
    std::vector<AnimationEvent> events_;
};

} // namespace portolan
