/*
 * Keeps a PlayRecord for each play that AudioDevice reports between construction and destruction,
 * and answers queries by scanning that list.
 */
#include "platform/audio/recording_audio_sink.h"

#include <string>

namespace portolan {

// The callback holds this, so the object must stay put; plays_ is declared before sinkId_ and
// therefore exists before registration.
RecordingAudioSink::RecordingAudioSink()
    : sinkId_(AudioDevice::AddPlaySink([this](const PlayRecord& r) { plays_.push_back(r); })) {}

RecordingAudioSink::~RecordingAudioSink() {
    AudioDevice::RemovePlaySink(sinkId_);
}

int RecordingAudioSink::Count(std::string_view clip) const {
    int n = 0;
    for (const PlayRecord& r : plays_)
        n += r.clip == clip;
    return n;
}

std::vector<std::string> RecordingAudioSink::Clips() const {
    std::vector<std::string> clips;
    for (const PlayRecord& r : plays_)
        clips.push_back(r.clip);
    return clips;
}

} // namespace portolan
