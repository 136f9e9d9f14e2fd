#pragma once
// Captures every log line while it lives, for tests that assert on the log.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return m_lines; }
    /// Whether some line contains `fragment`.
    bool contains(std::string_view fragment) const;
    /// How many lines contain `fragment`.
    int count(std::string_view fragment) const;
    /// Lines at error level.
    int errors() const;
    void clear() { m_lines.clear(); }

private:
    int m_sink;
    std::vector<Line> m_lines;
};

}  // namespace testing_support
