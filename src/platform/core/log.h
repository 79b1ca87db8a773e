#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace portolan {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Plain log lines with a time and a level, to standard error and (once opened) a file in the data
/// folder. A line repeated at once is written a single time, followed by "... repeated N times"
/// when another line comes (or the file closes), unless it starts with a text registered with
/// KeepEveryRepeat. The file is capped in size: when full it moves to "<file>.1" (replacing the
/// older one) and a fresh file starts. Sinks see every line, uncollapsed; tests attach one to
/// capture lines.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Lines below this level are dropped (default Info).
    static void SetMinimumLevel(LogLevel level);
    /// Also append every line to this file; an empty path closes it. A file that cannot be opened
    /// is reported once on standard error; the run goes on with the console alone.
    static bool OpenFile(const std::string& path);
    /// Bytes the file may reach before it is rotated (default 8 MiB).
    static void SetFileSizeLimit(std::size_t bytes);
    /// Lines starting with this text are written every time, never collapsed (lines that other
    /// parts of the game, or people, count).
    static void KeepEveryRepeat(std::string_view prefix);
    /// Writes the pending "repeated" summary now (before the process exits, for instance).
    static void Flush();
    /// Turns the standard-error copy on or off (tests keep their output quiet).
    static void SetConsoleEnabled(bool enabled);

    /// Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

/// Collects log lines while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int sinkId_;
};

} // namespace portolan
