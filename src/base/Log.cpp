/*
 * Filters log lines by level and passes them to standard error and to the subscribed sinks. The
 * functions work on one process-wide state: the minimum level and the console switch are atomics
 * read without a lock, while the mutex guards the subscriber list and the next number.
 */
#include "base/Log.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "base/RichText.h"

namespace base::Log {

namespace {

struct Subscriber {
    int id;
    // Shared, so that Write can copy the list cheaply and a sink removed meanwhile lives until
    // that Write is done with it.
    std::shared_ptr<const Sink> sink;
};

struct State {
    std::atomic<Level> minimum{Level::Info};
    std::atomic<bool> console{true};
    std::mutex mutex;
    std::vector<Subscriber> subscribers;
    int nextId = 1;
};

State& Shared() {
    // Created on first use, which lets static initialisers in other files log already.
    static State state;
    return state;
}

bool IsTerminal() {
    // Asked once; redirecting standard error later does not change the answer.
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    return terminal;
}

std::string_view Prefix(Level level, bool colours) {
    switch (level) {
        case Level::Warning: return colours ? "\x1b[33mwarning:\x1b[0m " : "warning: ";
        case Level::Error: return colours ? "\x1b[31merror:\x1b[0m " : "error: ";
        default: return "";
    }
}

}  // namespace

void SetMinimumLevel(Level level) {
    Shared().minimum = level;
}

Level MinimumLevel() {
    return Shared().minimum;
}

bool IsEnabled(Level level) {
    // Relies on the levels being declared in rising order of severity.
    return level >= Shared().minimum.load();
}

void SetConsole(bool enabled) {
    Shared().console = enabled;
}

int AddSink(Sink sink) {
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    state.subscribers.push_back({state.nextId, std::make_shared<const Sink>(std::move(sink))});
    return state.nextId++;
}

void RemoveSink(int id) {
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    std::erase_if(state.subscribers, [id](const Subscriber& subscriber) { return subscriber.id == id; });
}

void Write(Level level, std::string_view text) {
    State& state = Shared();
    if (!IsEnabled(level)) {
        return;
    }
    if (state.console) {
        const bool colours = IsTerminal();
        fmt::print(stderr, "{}{}\n", Prefix(level, colours), colours ? RichTextToAnsi(text) : StripRichText(text));
    }
    // The sinks are called outside the lock, so that one may log, or subscribe or remove a sink.
    std::vector<Subscriber> subscribers;
    {
        const std::lock_guard lock(state.mutex);
        subscribers = state.subscribers;
    }
    if (subscribers.empty()) {
        return;
    }
    // Stripped once, and only when there is a sink to receive it.
    const std::string plain = StripRichText(text);
    for (const Subscriber& subscriber : subscribers) {
        (*subscriber.sink)(level, plain);
    }
}

}  // namespace base::Log
