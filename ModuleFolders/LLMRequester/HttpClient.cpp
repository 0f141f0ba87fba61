#include "ModuleFolders/LLMRequester/HttpClient.h"

#include <curl/curl.h>

#include <cstdlib>
#include <future>
#include <map>

namespace lirane {

namespace {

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
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done) {
        throw HttpTransportError("libcurl could not be initialised");
    }
}

size_t collect_body(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

struct HttpClient::Transfer {
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    std::promise<HttpResponse> done;
};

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
    curl_multi_setopt(multi_, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    loop_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    loop_.join();
    for (void* easy : idle_handles_) {
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi_);
}

HttpResponse HttpClient::send(HttpRequest request) {
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    auto answer = transfer->done.get_future();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            throw HttpTransportError("the connection pool is shutting down");
        }
        queued_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
    return answer.get();
}

void HttpClient::configure(Transfer& transfer) {
    CURL* easy = transfer.easy;
    const auto& request = transfer.request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, IDLE_SECONDS);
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
    std::map<CURL*, std::shared_ptr<Transfer>> running;
    for (;;) {
        std::deque<std::shared_ptr<Transfer>> incoming;
        bool stopping;
        {
            std::lock_guard lock(mutex_);
            incoming.swap(queued_);
            stopping = stopping_;
        }
        if (stopping) {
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
                curl_easy_reset(transfer->easy);
            }
            configure(*transfer);
            curl_multi_add_handle(multi_, transfer->easy);
            running.emplace(transfer->easy, std::move(transfer));
        }
        int still_running = 0;
        curl_multi_perform(multi_, &still_running);
        int left = 0;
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
            running.erase(found);
        }
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

} // namespace lirane
