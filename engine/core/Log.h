#pragma once
// The engine's one log. Every line goes to the registered sinks (the trace writer, a test's capture,
// the terminal). Safe to call from any thread: SDK stand-ins log from their own threads.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// "debug", "info", "warning" or "error".
const char* logLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view text)>;

    // Writing
    static void write(LogLevel level, std::string_view text);
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    // Sinks
    /// Adds a sink and returns its id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);

    /// Lines at or above this level are echoed to stderr (default: Warning; tests keep it quiet).
    static void setEchoLevel(LogLevel level);
    /// Turns the stderr echo off entirely.
    static void setEcho(bool on);
};

}  // namespace engine
