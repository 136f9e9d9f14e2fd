/*
 * Runs one blocking HTTP or HTTPS exchange through libcurl and reports how it ended as an
 * HttpError. perform() sets up an easy handle whose callbacks share one Exchange on its stack:
 * onHeader and onBody fill the response, onProgress watches the abort flag. A multi-handle loop
 * drives the transfer on the calling thread, and curl's result code is then classified, with the
 * size cap's own flag taking precedence. Nothing but curl's global set-up is kept between calls,
 * so each exchange opens its own connection.
 */
#include "services/http/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include <curl/curl.h>

namespace services {
namespace {

constexpr int kPollMs = 50;  // how soon an abort is seen

struct Exchange {
    HttpResponse* response = nullptr;
    const std::atomic<bool>* abort = nullptr;
    bool tooLarge = false;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    // curl hands over decoded bytes, so the cap counts the body after decompression. A body of
    // exactly kMaxBodyBytes passes; one byte more sets tooLarge, which lets perform() tell this
    // stop from other write errors.
    if (x->response->body.size() + n > HttpClient::kMaxBodyBytes) {
        x->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    x->response->body.append(data, n);
    return n;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    // Every answer of a redirect chain starts with its status line: keep the last answer's headers.
    if (line.starts_with("HTTP/")) {
        x->response->headers.clear();
        x->response->body.clear();
        return n;
    }
    // Split at the first colon, so a value holding colons stays whole. The line end is trimmed
    // with the spaces, and a repeated header keeps its last value.
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    std::string name(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    x->response->headers[trimmed(name)] = trimmed(line.substr(colon + 1));
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* x = static_cast<Exchange*>(user);
    return x->abort && x->abort->load() ? 1 : 0;  // non-zero ends the transfer
}

void globalInit() {
    // curl_global_init is not thread-safe in every libcurl build, and several workers may start
    // their first exchange together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpError classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        // A connect that runs out of time ends with this code too, so it is reported as Timeout
        // rather than Connect.
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpError::Connect;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpError::TooManyRedirects;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpError::Aborted;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::BadUrl;
        default:
            return HttpError::Other;
    }
}

}  // namespace

const char* httpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::Connect:
            return "cannot connect";
        case HttpError::TooManyRedirects:
            return "too many redirects";
        case HttpError::TooLarge:
            return "answer too large";
        case HttpError::Aborted:
            return "aborted";
        case HttpError::BadUrl:
            return "not an http or https URL";
        case HttpError::Other:
            return "transfer failed";
    }
    return "transfer failed";
}

std::string HttpResponse::header(std::string_view name) const {
    // An exact lookup: onHeader stores names in lower case, so "ETag" finds nothing where "etag"
    // does.
    auto it = headers.find(std::string(name));
    return it == headers.end() ? std::string() : it->second;
}

std::string HttpClient::redactedUrl(std::string_view url) {
    std::string_view rest = url;
    std::string scheme;
    if (auto p = rest.find("://"); p != std::string_view::npos) {
        scheme = std::string(rest.substr(0, p + 3));
        rest.remove_prefix(p + 3);
    }
    // The query goes first, so that a slash or @ inside it cannot mislead the search below. With
    // u:p@host/a?k=1 this leaves u:p@host/a; the part before the slash is u:p@host, and host/a
    // remains. The last @ counts, so a password with an @ in it is dropped whole; an @ in the path
    // stays.
    if (auto end = rest.find_first_of("?#"); end != std::string_view::npos) rest = rest.substr(0, end);
    // user:password@host
    auto slash = rest.find('/');
    auto at = rest.substr(0, slash).rfind('@');
    if (at != std::string_view::npos) rest.remove_prefix(at + 1);
    return scheme + std::string(rest);
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    globalInit();
    HttpResponse response;
    // The test is case-sensitive: a scheme in capitals is refused as BadUrl too.
    if (!request.url.starts_with("http://") && !request.url.starts_with("https://")) {
        response.error = HttpError::BadUrl;
        response.errorText = "only http:// and https:// URLs are fetched";
        return response;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.error = HttpError::Other;
        response.errorText = "cannot start a transfer";
        return response;
    }
    Exchange x{&response, request.abort, false};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, request.maxRedirects);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectSeconds * 1000.0));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
    curl_easy_setopt(c, CURLOPT_USERAGENT, "twofold");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &x);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &x);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &x);
    if (request.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the body must stay unchanged until the
        // transfer ends; the explicit size lets it hold zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers)
        headers = curl_slist_append(headers, h.c_str());
    if (request.method == "POST") headers = curl_slist_append(headers, "Expect:");  // no 100-continue wait
    // curl does not copy the list either, so its owner sits outside the block below and outlives
    // the transfer.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    // The multi interface, so that a raised abort flag is seen within a poll period even while
    // the peer is silent (the progress callback alone may wait a second between calls).
    CURLcode code = CURLE_OK;
    {
        std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
        if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) {
            code = curl_easy_perform(c);
        } else {
            int running = 1;
            bool aborted = false;
            while (running) {
                if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
                // Tested before the abort flag, so an answer that is already complete is kept even
                // if the flag has just been raised.
                if (!running) break;
                if (request.abort && request.abort->load()) {
                    aborted = true;
                    break;
                }
                curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
            }
            int left = 0;
            // The transfer's own result arrives in this message, which has to be read before the
            // handle is removed. An aborted transfer leaves no such message, and without the line
            // after the loop it would pass as CURLE_OK.
            while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
                if (msg->msg == CURLMSG_DONE) code = msg->data.result;
            }
            if (aborted) code = CURLE_ABORTED_BY_CALLBACK;
            curl_multi_remove_handle(multi.get(), c);
        }
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    // The cap shows up in code as a write error, which classify() would turn into Other, so the
    // flag is asked first. After a failure the partial body is dropped, but status and headers
    // stay: a timeout in mid-body can still carry status 200.
    response.error = x.tooLarge ? HttpError::TooLarge : classify(code);
    if (response.error != HttpError::None) {
        response.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        response.body.clear();
    }
    return response;
}

}  // namespace services
