#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.h"

namespace portolan {

/// Hears every request to play while it lives, whatever the backend: the clip, the source's
/// object, the volume and pitch asked for, and the frame and game time. Tests assert on these
/// calls rather than on what the mix sounds like; sinks cost nothing when none is attached.
class RecordingAudioSink {
public:
    RecordingAudioSink();
    ~RecordingAudioSink();
    RecordingAudioSink(const RecordingAudioSink&) = delete;
    RecordingAudioSink& operator=(const RecordingAudioSink&) = delete;

    const std::vector<PlayRecord>& Plays() const { return plays_; }
    /// Plays of the clip with this name.
    int Count(std::string_view clip) const;
    /// The clip names in the order they were asked for.
    std::vector<std::string> Clips() const;
    void Clear() { plays_.clear(); }

private:
    std::vector<PlayRecord> plays_;
    int sinkId_;
};

} // namespace portolan
