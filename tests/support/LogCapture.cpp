/*
 * Registers a sink that copies log lines into a list, which the queries then scan.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

namespace testing_support {

LogCapture::LogCapture() {
    m_sink = engine::Log::addSink([this](engine::LogLevel level, std::string_view text) {
        // The text arrives as a view, so it is copied to outlive the call.
        m_lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { engine::Log::removeSink(m_sink); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every line.
int LogCapture::count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [&](const Line& l) { return l.text.find(fragment) != std::string::npos; }));
}

int LogCapture::errors() const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [](const Line& l) { return l.level == engine::LogLevel::Error; }));
}

}  // namespace testing_support
