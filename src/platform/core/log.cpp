#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace portolan {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool console = true;
    std::ofstream file;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(state.mutex);
        if (level < state.minimum) return;
        if (state.console) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
        if (state.file.is_open()) {
            state.file << '[' << LevelName(level) << "] " << message << '\n';
            state.file.flush();
        }
        for (auto& [id, sink] : state.sinks)
            sinks.push_back(sink);
    }
    // Sinks run outside the lock so that they may log or remove themselves.
    for (auto& sink : sinks)
        sink(level, message);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::OpenFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().file.close();
    if (!path.empty()) State().file.open(path, std::ios::app);
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSinkId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            return;
        }
    }
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    int count = 0;
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

} // namespace portolan
