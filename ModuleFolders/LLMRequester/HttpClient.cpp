/*
 * Runs HTTP requests from many threads over one libcurl connection pool. Callers block in send,
 * which queues a Transfer and waits on its future; a single loop thread takes the queue, drives
 * libcurl and fulfils the promises. The loop waits in epoll for libcurl's sockets, its timer and
 * an eventfd that signals new work or shutdown. Only the queue and the stop flag are shared under
 * the mutex; the running map, timer and idle handles belong to the loop thread until it has been
 * joined.
 */
#include "ModuleFolders/LLMRequester/HttpClient.h"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>

namespace lirane {

namespace {

// The lower-case name wins, and a variable set to an empty text counts as unset, so the upper-case
// one is tried next. A null upper name skips that second lookup.
std::string environment(const char* lower_name, const char* upper_name) {
    if (const char* value = std::getenv(lower_name); value && *value) {
        return value;
    }
    if (upper_name) {
        if (const char* value = std::getenv(upper_name); value && *value) {
            return value;
        }
    }
    return {};
}

void global_init() {
    // The static initialiser runs once even when several threads create clients together. A
    // failure is remembered, so later clients throw as well.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done) {
        throw HttpTransportError("libcurl could not be initialised");
    }
}

// libcurl delivers the body in pieces, hence the append. Returning anything but the full byte
// count would make it abort the transfer.
size_t collect_body(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

// libcurl's calls about sockets and its timer, made on the loop thread while it runs libcurl.
struct HttpClientEvents {
    // Keeps epoll's interest list equal to what libcurl wants to wait for.
    static int socket_changed(CURL* /*easy*/, curl_socket_t socket, int what, void* client,
                              void* /*socket_data*/) {
        const int epoll_fd = static_cast<HttpClient*>(client)->epoll_fd_;
        if (what == CURL_POLL_REMOVE) {
            // Fails harmlessly when the socket is closed already: closing removed it.
            epoll_ctl(epoll_fd, EPOLL_CTL_DEL, socket, nullptr);
            return 0;
        }
        epoll_event event{};
        // A request for both directions, CURL_POLL_INOUT, has both bits set and so becomes EPOLLIN
        // | EPOLLOUT.
        event.events = ((what & CURL_POLL_IN) != 0 ? EPOLLIN : 0u) |
                       ((what & CURL_POLL_OUT) != 0 ? EPOLLOUT : 0u);
        event.data.fd = socket;
        // Changing comes first and adding follows only on ENOENT, so known and new sockets both
        // work without a separate record of which are registered.
        if (epoll_ctl(epoll_fd, EPOLL_CTL_MOD, socket, &event) != 0 && errno == ENOENT) {
            epoll_ctl(epoll_fd, EPOLL_CTL_ADD, socket, &event);
        }
        return 0;
    }

    // libcurl keeps one timer for the whole pool, so each call replaces the last deadline. A
    // negative value cancels it; 0 makes it due at once. The loop, not this callback, acts on it.
    static int timer_changed(CURLM* /*multi*/, long timeout_ms, void* client) {
        auto& due = static_cast<HttpClient*>(client)->timer_due_;
        if (timeout_ms < 0) {
            due.reset();
        } else {
            due = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        }
        return 0;
    }
};

// One request from queue to answer. libcurl is given raw addresses of the error buffer, the
// request body and the response body, so a Transfer must stay in place while it runs; it is
// therefore held by shared_ptr and never moved itself.
struct HttpClient::Transfer {
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    std::promise<HttpResponse> done;
};

// Proxy settings are read once here. Plain HTTP looks only at the lower-case name, as libcurl's
// own lookup does.
HttpClient::HttpClient()
    : http_proxy_(environment("http_proxy", nullptr)),
      https_proxy_(environment("https_proxy", "HTTPS_PROXY")),
      no_proxy_(environment("no_proxy", "NO_PROXY")) {
    global_init();
    multi_ = curl_multi_init();
    if (!multi_) {
        throw HttpTransportError("libcurl could not create a connection pool");
    }
    curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, MAX_CONNECTIONS);
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, MAX_IDLE_CONNECTIONS);
    // Lets several HTTP/2 requests to one host share a connection.
    curl_multi_setopt(multi_, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &HttpClientEvents::socket_changed);
    // The callbacks get this raw pointer, so the object must keep its address for as long as the
    // pool exists.
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &HttpClientEvents::timer_changed);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event wake_event{};
    wake_event.events = EPOLLIN;
    wake_event.data.fd = wake_fd_;
    // The epoll_ctl call runs only when both descriptors are valid. The destructor does not run
    // after a throwing constructor, so everything opened so far is released here, and errno is
    // read first because close may change it.
    if (epoll_fd_ < 0 || wake_fd_ < 0 ||
        epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &wake_event) != 0) {
        const std::string reason = std::strerror(errno);
        for (const int fd : {epoll_fd_, wake_fd_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        curl_multi_cleanup(multi_);
        throw HttpTransportError("the connection pool cannot wait for its sockets: " + reason);
    }
    // Started last, since the loop uses the pool and both descriptors from its first pass.
    loop_ = std::thread([this] { run(); });
}

void HttpClient::wake() {
    // An eventfd adds up what is written, so several wakes before the loop looks merge into one
    // event, and a single read clears them.
    const std::uint64_t one = 1;
    // A full counter (never reached) still wakes the loop, so the result is not needed.
    [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof one);
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        // The order matters: set the flag, wake the loop, then join. Only after the join may this
        // thread touch the handles and the pool, which libcurl does not allow two threads to use
        // at once.
        stopping_ = true;
    }
    wake();
    loop_.join();
    for (void* easy : idle_handles_) {
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi_);
    ::close(wake_fd_);
    ::close(epoll_fd_);
}

// Blocks until the loop answers, and get() rethrows the HttpTransportError of a failed transfer.
// Calling it on the loop thread would wait forever.
HttpResponse HttpClient::send(HttpRequest request) {
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    // The future is taken before the Transfer is moved into the queue, because the pointer is
    // empty afterwards.
    auto answer = transfer->done.get_future();
    {
        // Checking the flag and queueing under one lock means a request is either refused here or
        // seen by the loop, which fails what is still queued at shutdown. No caller is left
        // waiting.
        std::lock_guard lock(mutex_);
        if (stopping_) {
            throw HttpTransportError("the connection pool is shutting down");
        }
        queued_.push_back(std::move(transfer));
    }
    wake();
    return answer.get();
}

// Expects a new or reset handle and an empty header list. Runs on the loop thread before the
// handle joins the pool.
void HttpClient::configure(Transfer& transfer) {
    CURL* easy = transfer.easy;
    const auto& request = transfer.request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Offers HTTP/2 on TLS connections only; plain HTTP stays at version 1.1.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, IDLE_SECONDS);
    // Limits the whole transfer, not just connecting. libcurl takes 0 as no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    // An empty proxy text turns off libcurl's own reading of the environment, so the proxy
    // taken at creation is the one used for the client's whole life.
    const bool secure = request.url.starts_with("https:");
    curl_easy_setopt(easy, CURLOPT_PROXY, (secure ? https_proxy_ : http_proxy_).c_str());
    if (!no_proxy_.empty()) {
        curl_easy_setopt(easy, CURLOPT_NOPROXY, no_proxy_.c_str());
    }
    for (const auto& header : request.headers) {
        transfer.headers = curl_slist_append(transfer.headers, header.c_str());
    }
    // libcurl would otherwise wait for "100 Continue" before sending a large body.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    if (request.method == "POST") {
        // libcurl does not copy this body, so the Transfer's request must stay unchanged until the
        // transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.response.body);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
}

void HttpClient::run() {
    // Owns each active Transfer, keeping the addresses given to libcurl valid even though send has
    // given up its own pointer.
    std::map<CURL*, std::shared_ptr<Transfer>> running;
    std::array<epoll_event, 64> events{};
    const auto serve_due_timer = [this] {
        if (timer_due_ && *timer_due_ <= std::chrono::steady_clock::now()) {
            // Cleared before the call, because libcurl may set a new deadline through
            // timer_changed during it; clearing afterwards would lose that one.
            timer_due_.reset();
            int still_running = 0;
            curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &still_running);
        }
    };
    const auto finish_done = [&] {
        int left = 0;
        // One socket event can finish several HTTP/2 transfers, so the messages are read until
        // none is left.
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            const auto found = running.find(easy);
            auto& transfer = *found->second;
            curl_multi_remove_handle(multi_, easy);
            curl_slist_free_all(transfer.headers);
            transfer.headers = nullptr;
            if (message->data.result == CURLE_OK) {
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer.response.status);
                transfer.done.set_value(std::move(transfer.response));
            } else {
                const std::string detail =
                    transfer.error[0] ? transfer.error : curl_easy_strerror(message->data.result);
                transfer.done.set_exception(std::make_exception_ptr(HttpTransportError(detail)));
            }
            idle_handles_.push_back(easy);
            // Erasing comes last, since the transfer reference above points into the object this
            // entry owns.
            running.erase(found);
        }
    };
    for (;;) {
        std::deque<std::shared_ptr<Transfer>> incoming;
        bool stopping;
        {
            std::lock_guard lock(mutex_);
            // Swapping takes the whole queue in one short step, so callers are not held up while
            // libcurl works.
            incoming.swap(queued_);
            stopping = stopping_;
        }
        if (stopping) {
            // Queued and running transfers both get an exception, which releases each thread
            // blocked in send.
            for (auto& transfer : incoming) {
                transfer->done.set_exception(std::make_exception_ptr(
                    HttpTransportError("the connection pool is shutting down")));
            }
            for (auto& [easy, transfer] : running) {
                curl_multi_remove_handle(multi_, easy);
                curl_slist_free_all(transfer->headers);
                curl_easy_cleanup(easy);
                transfer->done.set_exception(std::make_exception_ptr(
                    HttpTransportError("the connection pool is shutting down")));
            }
            return;
        }
        for (auto& transfer : incoming) {
            if (idle_handles_.empty()) {
                transfer->easy = curl_easy_init();
            } else {
                transfer->easy = idle_handles_.back();
                idle_handles_.pop_back();
                // A reused handle still carries the previous request's options, such as its method
                // and body pointer, so it is reset before configure.
                curl_easy_reset(transfer->easy);
            }
            configure(*transfer);
            // Adding a handle makes libcurl request a timer, normally due at once. The
            // serve_due_timer call after this loop then starts the transfer without first waiting
            // in epoll.
            curl_multi_add_handle(multi_, transfer->easy);
            running.emplace(transfer->easy, std::move(transfer));
        }
        serve_due_timer();
        finish_done();
        // Wait for a socket, the timer or a new request; a second at most, so that the loop
        // looks at `stopping_` even if a wake were lost.
        int wait_ms = 1000;
        if (timer_due_) {
            // Rounding up avoids a busy loop: with 0.4 ms left, rounding down would wait 0 ms over
            // and over, while this waits 1. A deadline 2500 ms away is cut to 1000, and one
            // already past becomes 0.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *timer_due_ - std::chrono::steady_clock::now());
            wait_ms = static_cast<int>(std::clamp<long long>(left.count(), 0, 1000));
        }
        const int count =
            epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), wait_ms);
        // An interrupted wait returns -1, so this loop is skipped and the timer is still served
        // below.
        for (int i = 0; i < count; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            const std::uint32_t happened = events[static_cast<std::size_t>(i)].events;
            if (fd == wake_fd_) {
                // Reading resets the counter; otherwise epoll would report the descriptor again at
                // once. The new requests themselves are picked up at the top of the next pass.
                std::uint64_t wakes = 0;
                [[maybe_unused]] const auto read_bytes = ::read(wake_fd_, &wakes, sizeof wakes);
                continue;
            }
            // Errors and hang-ups are passed on as CURL_CSELECT_ERR, so libcurl looks at the
            // socket and ends the transfer itself if needed.
            const int mask = ((happened & EPOLLIN) != 0 ? CURL_CSELECT_IN : 0) |
                             ((happened & EPOLLOUT) != 0 ? CURL_CSELECT_OUT : 0) |
                             ((happened & (EPOLLERR | EPOLLHUP)) != 0 ? CURL_CSELECT_ERR : 0);
            int still_running = 0;
            curl_multi_socket_action(multi_, fd, mask, &still_running);
        }
        serve_due_timer();
        finish_done();
    }
}

} // namespace lirane
