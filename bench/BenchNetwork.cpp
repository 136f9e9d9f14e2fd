// Frames of the real program while the network services wait on a server that never answers:
// the remote-configuration fetch and an analytics upload both in flight for the whole run. The
// network work runs on worker threads, so a frame costs what it costs offline (Arg 0: no
// endpoints; Arg 1: both in flight). Counters: `max_frame_ms`, the longest frame measured, and
// `frames_over_16ms`, the frames that missed a 60 Hz display.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/AppOptions.h"
#include "app/Runtime.h"

namespace {

// A loopback port that takes connections (the kernel completes them) and never answers.
class SilentServer {
public:
    SilentServer() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(m_fd, 64) == 0 && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
        m_port = ntohs(addr.sin_port);
    }
    bool ok() const { return m_ok; }
    ~SilentServer() { ::close(m_fd); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    int m_fd = -1;
    int m_port = 0;
    bool m_ok = false;
};

void BM_FrameWithNetworkInFlight(benchmark::State& state) {
    const bool network = state.range(0) != 0;
    const auto dir = std::filesystem::temp_directory_path() / ("twofold-bench-network-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "analytics.json") << R"({"gameKey": "bench", "secretKey": "bench-secret"})";
    SilentServer server;
    if (!server.ok()) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    {
        app::AppOptions o;
        o.headless = true;
        o.autoplay = true;
        o.seed = 1;
        o.dataDir = dir / "data";
        o.assetsDir = TWOFOLD_SOURCE_ASSETS;
        if (network) {
            o.remoteConfigUrl = server.url("/config.json");
            o.analyticsUrl = server.url("/events");
        }
        auto runtime = std::make_unique<app::Runtime>(o);
        for (int i = 0; i < 120; ++i)  // past the start-up: the fetch and the first upload are out
            runtime->runFrame();
        double longest = 0.0;
        std::int64_t slow = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            runtime->runFrame();
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, took);
            if (took > 1.0 / 60.0) ++slow;
        }
        state.counters["max_frame_ms"] = longest * 1000.0;
        state.counters["frames_over_16ms"] = static_cast<double>(slow);
        runtime.reset();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWithNetworkInFlight)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
