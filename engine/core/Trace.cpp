/*
 * Writes trace records as one JSON object per line to a file, a listener or both, stamped with the
 * frame and game time last given to setMoment(). Log lines join the stream through a sink that is
 * registered when the first of the two outputs is set up. All state sits in one object behind one
 * mutex.
 */
#include "engine/core/Trace.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct TraceState {
    // Recursive because open() and write() log errors while holding it, and a log line can come
    // back through onLog() into write() on the same thread.
    std::recursive_mutex mutex;
    std::FILE* file = nullptr;
    std::int64_t frame = 0;
    double gameTime = 0.0;
    std::function<void(const TraceRecord&, const std::string&)> listener;
    int logSink = 0;
};

TraceState& state() {
    static TraceState s;
    return s;
}

// Log lines become trace records while a trace is open.
void onLog(LogLevel level, std::string_view text) {
    TraceRecord r("log");
    r.add("level", logLevelName(level)).add("text", text);
    Trace::write(r);
}

}  // namespace

bool Trace::open(const std::string& path) {
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "wb");
    if (!s.file) {
        Log::error("cannot open the trace file " + path);
        return false;
    }
    // A non-zero logSink means already registered; adding it again on reopening would record each
    // log line twice.
    if (!s.logSink) s.logSink = Log::addSink(onLog);
    return true;
}

void Trace::close() {
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    // A listener still wants log lines after the file is closed, so the sink stays for it;
    // setListener() makes the same check the other way round.
    if (s.logSink && !s.listener) {
        Log::removeSink(s.logSink);
        s.logSink = 0;
    }
}

bool Trace::isOpen() {
    std::lock_guard lock(state().mutex);
    return state().file != nullptr;
}

void Trace::write(const TraceRecord& record) {
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.file && !s.listener) return;
    // Game time to the microsecond: summed frame times carry float noise nobody wants to read.
    double t = std::round(s.gameTime * 1e6) / 1e6;
    // The line starts like {"frame":12,"t":0.24,"kind":"log". The fields are appended directly
    // after the kind, so their text must bring its own leading comma.
    std::string line =
        "{\"frame\":" + std::to_string(s.frame) + ",\"t\":" + TraceRecord::formatNumber(t) + ",\"kind\":";
    TraceRecord::appendQuoted(line, record.kind());
    line += record.fields();
    line += "}\n";
    // Flushing each record hands it to the system at once, and shows write errors that buffering
    // would hide from fwrite.
    if (s.file && (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0)) {
        // A full disk: the trace ends here, said once (the file is closed first, so the log line
        // does not come back here).
        std::fclose(s.file);
        s.file = nullptr;
        Log::error("cannot write the trace file any more; it ends at frame " + std::to_string(s.frame));
    }
    // Called with the mutex held, so records from other threads wait until the listener returns.
    if (s.listener) s.listener(record, line);
}

void Trace::setMoment(std::int64_t frame, double gameTime) {
    std::lock_guard lock(state().mutex);
    state().frame = frame;
    state().gameTime = gameTime;
}

void Trace::setListener(std::function<void(const TraceRecord&, const std::string&)> listener) {
    TraceState& s = state();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
    if (s.listener && !s.logSink) s.logSink = Log::addSink(onLog);
    if (!s.listener && !s.file && s.logSink) {
        Log::removeSink(s.logSink);
        s.logSink = 0;
    }
}

}  // namespace engine
