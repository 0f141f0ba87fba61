#include "ModuleFolders/LLMRequester/LLMClientFactory.h"
#include "ModuleFolders/LLMRequester/LLMRequester.h"

#include "RequesterFixture.h"

#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

using namespace lirane;

using ClientFactoryTest = test::RequesterFixture;

namespace {

// The client a request of the platform is sent with.
std::shared_ptr<ApiClient> client_of(const Json& platform_config) {
    return LLMClientFactory::instance().client(*vendor_for(platform_config).client,
                                               platform_config);
}

} // namespace

TEST_F(ClientFactoryTest, KeepsOneClientPerAddressAndKey) {
    const auto first = client_of(platform("openai", "m", "key-one-0000000000"));
    const auto second = client_of(platform("openai", "m", "key-two-0000000000"));
    const auto again = client_of(platform("openai", "m", "key-one-0000000000"));
    EXPECT_NE(first, second);
    EXPECT_EQ(first, again);
    // The local route is a kind of its own, even with the same address and key.
    EXPECT_NE(client_of(platform("LocalLLM", "m", "key-one-0000000000")), first);
}

TEST_F(ClientFactoryTest, GeminiClientsDifferByExtraBodyButNotByItsMemberOrder) {
    auto a = platform("google", "gemini-2.0-flash");
    a["extra_body"] = Json::parse(R"({"x": 1, "y": {"z": 2}})");
    auto reordered = a;
    reordered["extra_body"] = Json::parse(R"({"y": {"z": 2}, "x": 1})");
    auto other = a;
    other["extra_body"] = Json::parse(R"({"x": 2})");
    EXPECT_EQ(client_of(a), client_of(reordered));
    EXPECT_NE(client_of(a), client_of(other));
}

TEST_F(ClientFactoryTest, ThreadsRacingForANewKeyGetOneClient) {
    const auto config = platform("openai", "m", "raced-key-000000000");
    std::vector<std::shared_ptr<ApiClient>> clients(16);
    std::vector<std::thread> threads;
    for (auto& client : clients) {
        threads.emplace_back([&] { client = client_of(config); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::set(clients.begin(), clients.end()).size(), 1u);
}

// The proxy is taken when the client is made and stays with it. The mock server plays the
// proxy, so the address behind it is never looked up.
TEST_F(ClientFactoryTest, ClientKeepsTheProxyOfItsCreation) {
    auto behind_proxy = platform("openai", "gpt-4o", "proxied-key-000000000");
    behind_proxy["api_url"] = "http://model-service.invalid/v1";
    setenv("http_proxy", server.url().c_str(), 1);
    const auto first = LLMRequester().sent_request(chunk_messages(), "", behind_proxy);
    unsetenv("http_proxy");
    const auto second = LLMRequester().sent_request(chunk_messages(), "", behind_proxy);
    EXPECT_FALSE(first.skip) << console.text();
    EXPECT_FALSE(second.skip) << console.text();
    EXPECT_EQ(server.last_request("openai").target,
              "http://model-service.invalid/v1/chat/completions");
}

TEST_F(ClientFactoryTest, LocalServerWithoutKeyGetsThePlaceholderKey) {
    const auto result =
        LLMRequester().sent_request(chunk_messages(), "", platform("LocalLLM", "qwen", ""));
    ASSERT_FALSE(result.skip) << console.text();
    EXPECT_EQ(server.last_request("openai").headers["authorization"], "Bearer none_api_key");
}

// The pool is shared by all threads: 200 requests from 8 threads need about one connection
// per thread, not one per request.
TEST_F(ClientFactoryTest, RequestsFromManyThreadsReuseConnections) {
    const auto config = platform("openai", "gpt-4o", "pooled-key-00000000");
    std::atomic<int> succeeded{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                succeeded += LLMRequester().sent_request(chunk_messages(), "", config).skip ? 0 : 1;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(succeeded, 200);
    EXPECT_EQ(server.request_count(), 200u);
    EXPECT_LE(server.connection_count(), 10u);
}
