#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::platform {

enum class LogLevel { Information, Warning, Error, Exception };

std::string_view ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Receives every log line. Sinks are called on the thread that logs.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The game's one log: information, warning, error and exception levels fanned out to sinks.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    // The console sink is on by default; tests turn it off while capturing.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

// Appends every line to a file (the data dir's log), flushed per line.
class FileLogSink final : public ILogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    void Write(const LogEntry& entry) override;
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
};

// Records log lines while alive; used by tests to assert on what was logged.
class LogCapture final {
public:
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    std::size_t Count(std::string_view text) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
    bool restoreConsole_;
};

}  // namespace quillon::platform
