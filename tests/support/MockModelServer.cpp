#include "MockModelServer.h"

#include "MockAnswer.h"
#include "MockVendorRoutes.h"
#include "ModuleFolders/LLMRequester/SigV4Signer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <regex>
#include <stdexcept>
#include <sys/socket.h>

namespace lirane::test {

MockModelServer::MockModelServer(MockModelServerOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    // The pool factory runs later, when listening starts, so it captures a copy of the number;
    // httplib takes ownership of the pool it returns.
    const int threads = options_.threads;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Clients keep their connections; a server that closed them after a few requests
    // would hide a client that never reuses one.
    server_->set_keep_alive_max_count(1000000);
    server_->set_keep_alive_timeout(options_.keep_alive_seconds);
    // Opened before the port is bound, so an unwritable path fails the constructor while there is
    // no thread to join. Opening truncates the file: each server starts with an empty one.
    if (!options_.chat_bodies_file.empty()) {
        chat_bodies_ = std::make_unique<std::ofstream>(options_.chat_bodies_file, std::ios::binary);
        if (!*chat_bodies_) {
            throw std::runtime_error(
                fmt::format("the mock model server cannot write {}", options_.chat_bodies_file));
        }
    }
    install_routes();
    // The library listens with a backlog of 5: a client that opens 32 connections at once
    // would see some of them dropped and retried a second later. The listening socket is
    // noted while it is set up, and listened on again with the system's full backlog.
    int listening_socket = -1;
    // This callback replaces the library's own, so it has to apply the default options itself. It
    // must be set before the bind, which creates the socket.
    server_->set_socket_options([&listening_socket](socket_t socket) {
        httplib::default_socket_options(socket);
        listening_socket = socket;
    });
    // Both ways of binding end in one value: the real port, or a negative number on failure.
    port_ = options_.port == 0
                ? server_->bind_to_any_port("127.0.0.1")
                : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        throw std::runtime_error("the mock model server cannot listen on 127.0.0.1:" +
                                 std::to_string(options_.port));
    }
    // The callback above refers to a local variable of this constructor, so it must not stay
    // installed after the return.
    server_->set_socket_options(httplib::default_socket_options);
    if (listening_socket >= 0) {
        ::listen(listening_socket, SOMAXCONN);
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be lost and the loop would never end.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

MockModelServer::~MockModelServer() {
    // Set before the stop, so a handler waiting in slow_down() gives up within about 10 ms instead
    // of holding up the join.
    stopping_ = true;
    server_->stop();
    // After wait() the thread is already joined, and joining it again would throw.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void MockModelServer::wait() {
    thread_.join();
}

std::size_t MockModelServer::connection_count() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

RecordedRequest MockModelServer::last_request(const std::string& vendor) const {
    std::lock_guard lock(mutex_);
    const auto found = last_.find(vendor);
    // The copy is made under the lock, so later requests cannot change it. An unknown vendor gives
    // an empty record with a null body.
    return found == last_.end() ? RecordedRequest{} : found->second;
}

void MockModelServer::record(const std::string& vendor, const httplib::Request& request) {
    // Parsing without exceptions yields a discarded value for a body that is not JSON; it is
    // stored as null below.
    RecordedRequest recorded{request.target, {}, Json::parse(request.body, nullptr, false)};
    if (recorded.body.is_discarded()) {
        recorded.body = nullptr;
    }
    for (const auto& [name, value] : request.headers) {
        std::string lower = name;
        for (auto& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        recorded.headers[lower] = value;
    }
    // Taken only after the parsing, so handlers wait for each other just for the write and the
    // store. It also keeps the lines of the body file whole.
    std::lock_guard lock(mutex_);
    if (chat_bodies_ && vendor == "openai" && !recorded.body.is_null()) {
        // Compact, so one body per line; flushed because the benchmark stops the server by a
        // signal.
        *chat_bodies_ << recorded.body.dump() << '\n' << std::flush;
    }
    last_[vendor] = std::move(recorded);
}

void MockModelServer::slow_down() const {
    // Sleeps in short slices up to a fixed deadline, so the default delay of 2000 ms can be cut
    // short by a stop.
    const auto until = std::chrono::steady_clock::now() + options_.slow_delay;
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool MockModelServer::aws_signature_valid(const httplib::Request& request,
                                          std::string& problem) const {
    // The groups are 1 access key id, 2 date, 3 region, 4 service, 5 signed header names, 6
    // signature. Static, so the pattern is compiled once.
    static const std::regex form(
        R"(AWS4-HMAC-SHA256 Credential=([^/]+)/(\d{8})/([^/]+)/([^/]+)/)"
        R"(aws4_request, SignedHeaders=([a-z0-9;-]+), Signature=([0-9a-f]{64}))");
    const auto authorization = request.get_header_value("Authorization");
    std::smatch match;
    if (authorization.empty()) {
        problem = "Missing Authentication Token";
        return false;
    }
    if (!std::regex_match(authorization, match, form)) {
        problem = "Authorization header requires Credential, SignedHeaders and Signature";
        return false;
    }
    const auto amz_date = request.get_header_value("X-Amz-Date");
    // The form is YYYYMMDDTHHMMSSZ, 16 characters, whose first eight must equal the date in the
    // credential scope.
    if (amz_date.size() != 16 || amz_date.substr(0, 8) != match[2].str()) {
        problem = "X-Amz-Date is missing or does not match the credential scope";
        return false;
    }
    // Splits the target as it was sent, since the signature covers the encoded form. Without a '?'
    // the whole target is the path and the query is empty.
    const auto query_start = request.target.find('?');
    SignableRequest signable{
        request.method,
        request.target.substr(0, query_start),
        query_start == std::string::npos ? "" : request.target.substr(query_start + 1),
        {},
        request.body};
    const auto names = match[5].str();
    // Splits at ';' and keeps the signed order. "host;x-amz-date" has 15 characters: the first
    // name ends at 4, the second starts at 5 and ends at 15, and start becomes 16, which ends the
    // loop.
    for (std::size_t start = 0; start <= names.size();) {
        const auto end = std::min(names.find(';', start), names.size());
        const auto name = names.substr(start, end - start);
        signable.headers.emplace_back(name, request.get_header_value(name.c_str()));
        start = end + 1;
    }
    // Only the secret comes from the options; key id, region and service are taken from the
    // request, so any of them pass if the signature was made with them.
    const AwsCredentials credentials{match[1], options_.aws_secret_key, match[3], match[4]};
    if (SigV4Signer::signature(signable, credentials, amz_date) != match[6].str()) {
        problem = "The request signature we calculated does not match the signature you provided";
        return false;
    }
    return true;
}

void MockModelServer::install_routes() {
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        ++requests_;
        std::lock_guard lock(mutex_);
        // A kept-alive connection keeps its remote port and counts once, however many requests it
        // carries; a reconnect from another port counts again.
        connections_.insert(request.remote_addr + ":" + std::to_string(request.remote_port));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    MockVendorRoutes routes{*server_, options_,
                            [this](const std::string& vendor, const httplib::Request& request) {
                                record(vendor, request);
                            },
                            [this] { slow_down(); },
                            [this](const httplib::Request& request, std::string& problem) {
                                return aws_signature_valid(request, problem);
                            }};
    routes.install();
}

} // namespace lirane::test
