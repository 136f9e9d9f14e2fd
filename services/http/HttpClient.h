#pragma once
// One blocking HTTP(S) exchange over libcurl, for the services' worker threads (never the main
// thread: a request may take as long as its timeout).
//
// Only http and https are spoken, redirects included; TLS peers are verified with the system's
// certificates. A request can be abandoned from another thread through its abort flag. The answer
// body is capped (kMaxBodyBytes) so a broken or hostile server cannot fill the memory.

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace services {

/// How an exchange ended below HTTP (an HTTP error status is not one of these).
enum class HttpError {
    None,              // an answer came (any status)
    Timeout,           // no whole answer within the timeout
    Connect,           // the host could not be resolved or reached
    TooManyRedirects,  // more redirects than allowed (a redirect loop)
    TooLarge,          // the body passed kMaxBodyBytes
    Aborted,           // the abort flag was raised
    BadUrl,            // not an http or https URL
    Other,             // anything else (TLS, protocol)
};

/// "timeout", "connect", ... for log lines.
const char* httpErrorName(HttpError error);

struct HttpRequest {
    std::string method = "GET";        // GET or POST
    std::string url;                   // http:// or https://
    std::vector<std::string> headers;  // "Name: value"
    std::string body;                  // sent with POST
    double timeoutSeconds = 10.0;      // the whole exchange
    double connectSeconds = 5.0;       // reaching the host
    long maxRedirects = 5;
    const std::atomic<bool>* abort = nullptr;  // raised: the exchange stops soon after
};

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorText;                       // curl's words when error is not None
    long status = 0;                             // HTTP status of the last answer
    std::map<std::string, std::string> headers;  // of the last answer, names in lower case
    std::string body;

    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
    /// A header's value ("" when absent); `name` in lower case.
    std::string header(std::string_view name) const;
};

class HttpClient {
public:
    static constexpr std::size_t kMaxBodyBytes = 8u << 20;

    /// Runs one exchange to its end (blocking).
    static HttpResponse perform(const HttpRequest& request);
    /// The URL without user information, query or fragment: safe for a log line (a token in
    /// the query string never reaches the log).
    static std::string redactedUrl(std::string_view url);
};

}  // namespace services
