#pragma once
// The run's trace file (--trace FILE): one JSON object per line, in order, each with the frame
// number and game time at which it was written. Every line is flushed at once so that a killed
// run keeps everything written before the kill. Safe to call from any thread.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/TraceRecord.h"

namespace engine {

class Trace {
public:
    /// Opens (truncates) the trace file. Returns false and logs an error when it cannot.
    static bool open(const std::string& path);
    static void close();
    static bool isOpen();

    /// Writes one record as {"frame":N,"t":T,"kind":...,fields...}. Does nothing when closed
    /// and no listener is set.
    static void write(const TraceRecord& record);

    /// The moment stamped on the following records: frame number and game time in seconds.
    static void setMoment(std::int64_t frame, double gameTime);

    /// A listener sees every record's full line as it is written (the scenario runner waits on them).
    /// Pass an empty function to remove it.
    static void setListener(std::function<void(const TraceRecord&, const std::string& line)> listener);
};

}  // namespace engine
