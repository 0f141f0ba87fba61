#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lirane {

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
    std::chrono::milliseconds timeout{60000}; // the whole request; zero means none
};

struct HttpResponse {
    long status = 0;
    std::string body;
};

// The request never got an answer: name lookup, connection, TLS, time-out, reset.
struct HttpTransportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One pooled connection set on a libcurl multi handle, driven by its own thread. Any number
// of threads may call `send` at once; their transfers share the pool, so a connection opened
// for one request is reused by the next one to the same address. The thread waits on epoll
// for the sockets libcurl names, so each wake touches only the transfers with something to do.
class HttpClient {
public:
    static constexpr long MAX_CONNECTIONS = 256;
    static constexpr long MAX_IDLE_CONNECTIONS = 128;
    static constexpr long IDLE_SECONDS = 30;

    // The proxies of the environment (http_proxy, https_proxy, no_proxy) are read here and
    // kept for the client's life, so a later change of the settings affects new clients only.
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Blocks until the answer is complete; throws HttpTransportError when there is none.
    // Any status is an answer.
    HttpResponse send(HttpRequest request);

private:
    struct Transfer;
    friend struct HttpClientEvents;

    void run();
    void configure(Transfer& transfer);
    void wake();

    void* multi_;
    int epoll_fd_ = -1;
    int wake_fd_ = -1; // an eventfd: written by `send`, read by the loop
    // When libcurl wants its timer served; none: no timer. Touched by the loop thread only.
    std::optional<std::chrono::steady_clock::time_point> timer_due_;
    std::string http_proxy_;
    std::string https_proxy_;
    std::string no_proxy_;
    std::mutex mutex_;
    std::deque<std::shared_ptr<Transfer>> queued_;
    std::vector<void*> idle_handles_; // recycled easy handles, touched by the loop thread only
    bool stopping_ = false;
    std::thread loop_;
};

} // namespace lirane
