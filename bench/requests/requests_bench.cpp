// Sends the same chat-completion requests to a running lirane-mock-llm twice: through our
// dispatcher and one pooled client from many threads, and through a plain libcurl multi loop
// with the same number of transfers in flight. Prints one JSON line with both figures.
// Given a file of request bodies (one JSON body per line, as lirane-mock-llm
// --record-chat-bodies writes them), only the plain loop runs, sending those bodies in turn:
// the end-to-end benchmark uses this to time exactly the requests the program sent.
// Usage: requests_bench URL [REQUESTS] [THREADS] [BODIES_FILE]
#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace lirane;

namespace {

struct Figures {
    double seconds = 0;
    double cpu_seconds = 0;
    int failures = 0;
};

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

template <typename Run>
Figures measure(Run run) {
    const auto cpu = cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    const int failures = run();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            cpu_seconds() - cpu, failures};
}

Json messages() {
    std::string lines;
    for (int i = 1; i <= 10; ++i) {
        lines +=
            std::to_string(i) + ".これはベンチマーク用の文です。番号 " + std::to_string(i) + "\n";
    }
    return Json::array(
        {{{"role", "user"}, {"content", "Translate:\n<textarea>\n" + lines + "</textarea>"}}});
}

int run_ours(const std::string& url, int requests, int threads) {
    const Json config{{"target_platform", "openai"},
                      {"api_url", url + "/v1"},
                      {"api_key", "bench-key-0000000000"},
                      {"model_name", "bench-model"},
                      {"request_timeout", 60}};
    const auto chunk = messages();
    std::atomic<int> next{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            while (next++ < requests) {
                failures += LLMRequester().sent_request(chunk, "SYSTEM", config).skip ? 1 : 0;
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    return failures;
}

// Bodies are collected like ours collects them, so both sides copy the same bytes.
size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The short chat request both sides send when no bodies are given.
std::vector<std::string> default_payloads() {
    auto full = Json{{"model", "bench-model"},
                     {"messages", Json::array({{{"role", "system"}, {"content", "SYSTEM"}}})},
                     {"stream", false}};
    for (const auto& message : messages()) {
        full["messages"].push_back(message);
    }
    return {full.dump()};
}

std::vector<std::string> read_payloads(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> payloads;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            payloads.push_back(std::move(line));
        }
    }
    if (payloads.empty()) {
        throw std::runtime_error(fmt::format("no request bodies in {}", path));
    }
    return payloads;
}

// The reference: one thread, one multi handle, `parallel` transfers kept in flight, sending
// the payloads in turn.
int run_plain_curl(const std::string& url, int requests, int parallel,
                   const std::vector<std::string>& payloads) {
    const auto endpoint = url + "/v1/chat/completions";
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Authorization: Bearer bench-key-0000000000");
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Expect:");
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(parallel));
    int started = 0;
    int failures = 0;
    std::string sink;
    auto start_one = [&] {
        const auto& payload = payloads[static_cast<std::size_t>(started) % payloads.size()];
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, endpoint.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, payload.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
        curl_multi_add_handle(multi, easy);
        ++started;
    };
    while (started < std::min(parallel, requests)) {
        start_one();
    }
    int running = 1;
    while (running > 0) {
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            long status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            failures += message->data.result != CURLE_OK || status != 200 ? 1 : 0;
            sink.clear();
            curl_multi_remove_handle(multi, message->easy_handle);
            curl_easy_cleanup(message->easy_handle);
            if (started < requests) {
                start_one();
                running = 1;
            }
        }
        if (running > 0) {
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    return failures;
}

Json figures_json(const Figures& figures, int requests) {
    return {{"requests_per_second", requests / figures.seconds},
            {"cpu_ms_per_request", figures.cpu_seconds * 1000 / requests},
            {"failures", figures.failures}};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "Usage: requests_bench URL [REQUESTS] [THREADS] [BODIES_FILE]\n";
        return 64;
    }
    const std::string url = argv[1];
    const int requests = argc > 2 ? std::stoi(argv[2]) : 2000;
    const int threads = argc > 3 ? std::stoi(argv[3]) : 32;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (argc > 4) {
        const auto payloads = read_payloads(argv[4]);
        run_plain_curl(url, threads, threads, payloads); // opens the connections
        const auto plain =
            measure([&] { return run_plain_curl(url, requests, threads, payloads); });
        std::cout << Json{{"requests", requests},
                          {"threads", threads},
                          {"bodies", payloads.size()},
                          {"plain_curl", figures_json(plain, requests)}}
                         .dump()
                  << std::endl;
        return plain.failures == 0 ? 0 : 1;
    }
    // A short warm-up on both sides opens the connections before the clock runs.
    run_ours(url, threads, threads);
    const auto payloads = default_payloads();
    run_plain_curl(url, threads, threads, payloads);
    const auto ours = measure([&] { return run_ours(url, requests, threads); });
    const auto plain = measure([&] { return run_plain_curl(url, requests, threads, payloads); });
    std::cout << Json{{"requests", requests},
                      {"threads", threads},
                      {"ours", figures_json(ours, requests)},
                      {"plain_curl", figures_json(plain, requests)}}
                     .dump()
              << std::endl;
    return ours.failures + plain.failures == 0 ? 0 : 1;
}
