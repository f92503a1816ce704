// The log: three levels, a minimum level below which lines are dropped, and sinks that receive every line that
// passes. Lines go to standard error too, where a terminal shows their rich-text tags (<b>, <color=orange>) as
// colours and anything else gets them stripped. Sinks always receive the text without tags.
#pragma once

#include <functional>
#include <string_view>

#include "base/Format.h"

namespace base::Log {

enum class Level { Info, Warning, Error };

void SetMinimumLevel(Level level);
Level MinimumLevel();
bool IsEnabled(Level level);

// Whether lines are also written to standard error; on by default.
void SetConsole(bool enabled);

using Sink = std::function<void(Level level, std::string_view text)>;
// Subscribes a sink; it may be called from any thread that logs. The number removes it again.
int AddSink(Sink sink);
void RemoveSink(int id);

void Write(Level level, std::string_view text);

inline void Info(std::string_view text) {
    Write(Level::Info, text);
}
inline void Warning(std::string_view text) {
    Write(Level::Warning, text);
}
inline void Error(std::string_view text) {
    Write(Level::Error, text);
}

// Formatted lines, as by base::Format; the formatting is skipped when the level is filtered out.
template <typename... Args>
requires(sizeof...(Args) > 0) void Info(std::string_view pattern, const Args&... args) {
    if (IsEnabled(Level::Info)) Write(Level::Info, Format(pattern, args...));
}
template <typename... Args>
requires(sizeof...(Args) > 0) void Warning(std::string_view pattern, const Args&... args) {
    if (IsEnabled(Level::Warning)) Write(Level::Warning, Format(pattern, args...));
}
template <typename... Args>
requires(sizeof...(Args) > 0) void Error(std::string_view pattern, const Args&... args) {
    if (IsEnabled(Level::Error)) Write(Level::Error, Format(pattern, args...));
}

// Subscribes a sink for the life of the object (a test's capture, the driver's error collector).
class ScopedSink {
public:
    explicit ScopedSink(Sink sink) : id(AddSink(std::move(sink))) {}
    ~ScopedSink() { RemoveSink(id); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    int id;
};

}  // namespace base::Log
