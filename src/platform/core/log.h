#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace portolan {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Plain log lines with a level, to standard error and (once opened) a file in the data folder.
/// Tests can attach a sink to capture lines.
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
    /// Also append every line to this file; an empty path closes it.
    static void OpenFile(const std::string& path);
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
