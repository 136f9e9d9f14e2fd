#pragma once
// A small HTTP/1.1 server on 127.0.0.1 at a free port, for the tests of the network services.
// Each connection carries one exchange (the answer says Connection: close); the handler decides
// the answer, or that there is none ("hang": the connection stays open and silent until the
// server goes). Runs on its own thread; the handler runs there too.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

struct LoopbackRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    /// A header's value, "" when absent; `name` in lower case.
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct LoopbackReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool hang = false;  // never answer
};

class LoopbackHttpServer {
public:
    using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return m_port; }
    /// "http://127.0.0.1:<port>" + path.
    std::string url(std::string_view path = "/") const;
    /// Every request received so far, in order.
    std::vector<LoopbackRequest> requests() const;

private:
    void run();
    void serve(int fd);

    Handler m_handler;
    int m_listen = -1;
    int m_wakePipe[2] = {-1, -1};
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<LoopbackRequest> m_requests;
    std::vector<int> m_hanging;
};

}  // namespace testing_support
