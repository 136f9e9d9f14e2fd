#pragma once
// The advertising layer's switchable debug log. Off in the shipped game: with both flags false
// nothing is written and no toast is shown.

#include <string_view>

class Logger {
public:
    /// Shows every message as an Android toast too.
    static inline bool DEBUG = false;
    /// Writes every message to the engine log as "[ads]<message>" (information level).
    static inline bool Enable = false;

    // The three behave alike; the names say what the caller meant.
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};
