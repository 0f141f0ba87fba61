#pragma once

#include "Base/Json.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace lirane::test {

struct MockModelServerOptions {
    int port = 0;       // 0: any free port
    int threads = 64;   // each open keep-alive connection holds one
    int slot_count = 4; // entries of the llama.cpp /slots listing
    // When set, /slots answers only requests that carry this key as a bearer token, like a
    // llama.cpp server started with --api-key.
    std::string slots_key{};
    std::chrono::milliseconds slow_delay{2000};
    // How long an idle connection stays open. Stopping the server waits for it, which is
    // why tests keep it short.
    int keep_alive_seconds = 1;
    // Bedrock requests must be signed with this secret key (any access key id).
    std::string aws_secret_key = "mock-aws-secret-key-0123456789";
    // When set, every OpenAI chat body received is appended to this file, one per line, so a
    // benchmark can send exactly the same bodies again through another client.
    std::string chat_bodies_file{};
};

// One request as the server saw it.
struct RecordedRequest {
    std::string target;                         // path and query as sent
    std::map<std::string, std::string> headers; // names lower-cased
    Json body;                                  // null when not JSON
};

// A stand-in for the model services on 127.0.0.1: OpenAI chat completions (plain and
// streamed) and model list, the llama.cpp /slots listing, Anthropic Messages, Gemini
// generateContent and model list, Cohere v2 chat, Bedrock Converse and InvokeModel. It
// checks each vendor's required headers and fields and answers wrong requests with that
// vendor's error shape. Answers pseudo-translate the numbered lines of the last user
// message; faults are picked per request by the model name or the key (MockAnswer.h).
class MockModelServer {
public:
    explicit MockModelServer(MockModelServerOptions options = {});
    ~MockModelServer();
    MockModelServer(const MockModelServer&) = delete;
    MockModelServer& operator=(const MockModelServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const MockModelServerOptions& options() const { return options_; }

    // Distinct client connections and requests seen so far.
    std::size_t connection_count() const;
    std::size_t request_count() const { return requests_.load(); }
    // The last request of a vendor: "openai", "anthropic", "bedrock-invoke",
    // "bedrock-converse", "gemini", "cohere", and "models" for the OpenAI-style model list.
    RecordedRequest last_request(const std::string& vendor) const;

    // Blocks until the server stops (for the stand-alone executable).
    void wait();

private:
    void install_routes();
    void record(const std::string& vendor, const httplib::Request& request);
    bool aws_signature_valid(const httplib::Request& request, std::string& problem) const;
    void slow_down() const;

    MockModelServerOptions options_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> requests_{0};
    mutable std::mutex mutex_;
    std::set<std::string> connections_;
    std::map<std::string, RecordedRequest> last_;
    std::unique_ptr<std::ofstream> chat_bodies_;
};

} // namespace lirane::test
