/*
 * Passes each line first to stderr, if the echo is on and the level is high enough, and then to
 * the sinks in the order they were added. The settings, the sink list and the writing flag live in
 * one shared state, and its mutex is held for the whole of a write, so lines from different
 * threads never interleave.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::recursive_mutex mutex;  // recursive: a sink may itself log (it must not loop)
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Warning;
    bool writing = false;
};

// Built on first use, so logging already works while other files' statics are being initialised.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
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

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Only the thread that is already writing can get here with the flag set, as others wait at
    // the mutex; its nested line is dropped.
    if (s.writing) return;  // a sink that logs would recurse for ever
    s.writing = true;
    if (s.echo && level >= s.echoLevel) {
        // The length is passed along because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
    }
    for (const SinkEntry& e : s.sinks)
        e.sink(level, text);
    s.writing = false;
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::removeSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::setEchoLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().echoLevel = level;
}

void Log::setEcho(bool on) {
    std::lock_guard lock(state().mutex);
    state().echo = on;
}

}  // namespace engine
