/*
 * Writes time-stamped log lines to standard error and an optional file, and hands each accepted
 * line to the registered sinks. Write does the level check, the folding of repeats and the output
 * under one mutex, then calls copies of the sinks with the mutex released. The helpers that take a
 * LogState do not lock; the Log methods hold the mutex around them. LogCapture is built on top as
 * a sink that stores lines until its destructor removes it.
 */
#include "platform/core/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

namespace portolan {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool console = true;
    std::FILE* file = nullptr;
    std::string filePath;
    std::size_t fileBytes = 0;
    std::size_t fileLimit = 8u << 20;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
    std::vector<std::string> keepEveryRepeat;
    // The last line written, and how often it came again since.
    LogLevel lastLevel = LogLevel::Info;
    std::string lastMessage;
    long long repeats = 0;
    std::string reportedOpenFailure;
    ~LogState();
};

// Built on first use, so logging already works while other static objects are being constructed.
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

// "2026-12-25 10:33:12.345", local time.
std::string Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    return text;
}

// A line that exactly fills the file still fits: with 90 bytes written and a limit of 100, 10 more
// stay and 11 rotate first. If reopening fails, the file pointer becomes null, which is why Emit
// tests it again.
void RotateIfFull(LogState& state, std::size_t incoming) {
    if (!state.file || state.fileBytes + incoming <= state.fileLimit) return;
    std::fclose(state.file);
    std::error_code ec;
    std::filesystem::rename(state.filePath, state.filePath + ".1", ec);
    state.file = std::fopen(state.filePath.c_str(), "w");
    state.fileBytes = 0;
}

void Emit(LogState& state, LogLevel level, std::string_view message) {
    const std::string line = Timestamp() + " [" + LevelName(level) + "] " + std::string(message) + "\n";
    if (state.console) std::fwrite(line.data(), 1, line.size(), stderr);
    if (state.file) {
        RotateIfFull(state, line.size());
        if (state.file) {
            std::fwrite(line.data(), 1, line.size(), state.file);
            std::fflush(state.file);
            state.fileBytes += line.size();
        }
    }
}

// The first copy was written in full, so four equal lines in a row give that line and then "...
// repeated 3 times". The summary goes to console and file, not to the sinks.
void EmitRepeats(LogState& state) {
    if (state.repeats == 0) return;
    const std::string summary = "... repeated " + std::to_string(state.repeats) + " times: " + state.lastMessage;
    state.repeats = 0;
    Emit(state, state.lastLevel, summary);
}

// A message shorter than the prefix cannot match, as substr then returns the whole message.
bool KeptEveryTime(const LogState& state, std::string_view message) {
    for (const std::string& prefix : state.keepEveryRepeat)
        if (message.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// Writes out a count still pending at exit, while the file is open.
LogState::~LogState() {
    EmitRepeats(*this);
    if (file) std::fclose(file);
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(state.mutex);
        if (level < state.minimum) return;
        if (level == state.lastLevel && message == state.lastMessage && !KeptEveryTime(state, message)) {
            ++state.repeats;
        } else {
            // The summary must come before lastLevel and lastMessage change, because it is made
            // from them.
            EmitRepeats(state);
            Emit(state, level, message);
            state.lastLevel = level;
            state.lastMessage.assign(message);
        }
        // Reached for folded repeats as well. Because of the copies, a sink removed during this
        // call still gets the current line.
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

bool Log::OpenFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Comes before the close so that the summary ends up in the old file.
    EmitRepeats(state);
    state.lastMessage.clear();
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
    state.filePath = path;
    state.fileBytes = 0;
    if (path.empty()) return true;
    state.file = std::fopen(path.c_str(), "a");
    if (!state.file) {
        // Trying the same failing path again stays quiet; a different path that fails is reported.
        if (state.reportedOpenFailure == path) return false;
        state.reportedOpenFailure = path;
        std::fprintf(stderr, "portolan: cannot open the log file %s: %s; logging to standard error only\n",
                     path.c_str(), std::strerror(errno));
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Text already in the appended file counts towards the size limit.
    state.fileBytes = ec ? 0 : std::size_t(size);
    return true;
}

void Log::SetFileSizeLimit(std::size_t bytes) {
    std::lock_guard lock(State().mutex);
    State().fileLimit = bytes;
}

void Log::KeepEveryRepeat(std::string_view prefix) {
    std::lock_guard lock(State().mutex);
    for (const std::string& known : State().keepEveryRepeat)
        if (known == prefix) return;
    State().keepEveryRepeat.emplace_back(prefix);
}

// Forgets the last message too, so the same line coming again is written in full.
void Log::Flush() {
    std::lock_guard lock(State().mutex);
    EmitRepeats(State());
    State().lastMessage.clear();
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

// Ids count up and are not reused, so an old id cannot remove a newer sink.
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
    // The sink holds a pointer to this object, so the destructor has to remove it.
    sinkId_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    int count = 0;
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

} // namespace portolan
