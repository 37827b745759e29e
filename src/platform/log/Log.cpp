/*
 * Passes log lines to the console and to the registered sinks. The level helpers end in
 * Log::Write, which copies the sink list and the console flag under one process-wide lock and
 * writes after releasing it. FileLogSink and LogCapture's sink guard their own data with their own
 * mutex, since several threads may log at once. LogCapture registers its sink when built and takes
 * it out when destroyed, so its queries cover the lines logged in between.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace quillon::platform {
namespace {

// `mutex` must not be held while a sink runs: it is not recursive, and a sink that logs would lock
// it again.
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks;
    bool console = true;
};

// Built on first use, so static constructors in other source files can already log.
LogState& State() {
    static LogState state;
    return state;
}

// Said once per run on stderr, not through the log (the failing sink would get it again).
void ReportSinkFailure() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::fputs("[log] a log sink threw; its lines are dropped (said once)\n", stderr);
        std::fflush(stderr);
    });
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Information: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Information, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(std::string_view message) { Write(LogLevel::Exception, message); }

void Log::Write(LogLevel level, std::string_view message) {
    // A NUL byte (say, inside a stored key named in the line) is shown as \0, so that no sink
    // cuts the line there.
    LogEntry entry{level, std::string(message)};
    // The search resumes two characters on, past the inserted pair: a NUL at index 1 becomes a
    // backslash and a 0 at 1 and 2, and the next look starts at 3.
    for (std::size_t at = entry.message.find('\0'); at != std::string::npos; at = entry.message.find('\0', at + 2)) {
        entry.message.replace(at, 1, "\\0");
    }
    // The copied pointers keep a sink alive if it is removed during this write; it may then still
    // get this one line.
    std::vector<std::shared_ptr<ILogSink>> sinks;
    bool console;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        sinks = state.sinks;
        console = state.console;
    }
    if (console) {
        std::FILE* out = level == LogLevel::Information ? stdout : stderr;
        // The level goes out with an explicit length because a string_view need not end in a NUL.
        std::fprintf(out, "[%.*s] %s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
                     entry.message.c_str());
        std::fflush(out);
    }
    for (auto& sink : sinks) {
        // Logging never throws: a broken sink loses the line, the others still get it.
        try {
            sink->Write(entry);
        } catch (...) {
            ReportSinkFailure();
        }
    }
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
}

// Compares pointers and drops every match, so a sink added twice is gone after one call.
void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.sinks, sink);
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

bool Log::ConsoleEnabled() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.console;
}

// Append mode keeps the lines of earlier runs. If the file cannot be opened, file_ stays null and
// Write drops its lines.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(const LogEntry& entry) {
    if (!file_) return;
    std::lock_guard lock(mutex_);
    auto level = ToString(entry.level);
    std::fprintf(file_, "[%.*s] %s\n", static_cast<int>(level.size()), level.data(), entry.message.c_str());
    std::fflush(file_);
}

class LogCapture::Sink final : public ILogSink {
public:
    void Write(const LogEntry& entry) override {
        std::lock_guard lock(mutex);
        entries.push_back(entry);
    }
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

// The console setting is read before it is changed, so the destructor can put back what was there.
LogCapture::LogCapture(bool silenceConsole)
    : sink_(std::make_shared<Sink>()), restoreConsole_(Log::ConsoleEnabled()) {
    if (silenceConsole) Log::SetConsoleEnabled(false);
    Log::AddSink(sink_);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
    Log::SetConsoleEnabled(restoreConsole_);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->entries;
}

// Empty text is found in any message, so it gives true as soon as one line is recorded.
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(sink_->mutex);
    return std::any_of(sink_->entries.begin(), sink_->entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

// Level and text must match in the same entry.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(sink_->mutex);
    return std::any_of(sink_->entries.begin(), sink_->entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(sink_->mutex);
    return static_cast<std::size_t>(std::count_if(sink_->entries.begin(), sink_->entries.end(),
                                                  [&](const LogEntry& e) { return e.level == level; }));
}

// Counts entries, not occurrences: a message holding the text twice adds one.
std::size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(sink_->mutex);
    return static_cast<std::size_t>(std::count_if(sink_->entries.begin(), sink_->entries.end(), [&](const LogEntry& e) {
        return e.message.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->entries.clear();
}

}  // namespace quillon::platform
