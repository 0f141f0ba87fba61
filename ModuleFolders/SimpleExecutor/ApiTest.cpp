/*
 * Sends one fixed chat message per API key of a platform and reports which keys got an answer. run
 * builds a single request from the platform entry and swaps in one key after another; the outcome
 * goes to the console with the keys masked and to the caller with the keys in full. Errors are
 * caught inside, so each key that was read ends up in one of the two lists.
 */
#include "ModuleFolders/SimpleExecutor/ApiTest.h"

#include "Base/Base.h"
#include "Base/Console.h"
#include "Base/JsonFields.h"
#include "ModuleFolders/LLMRequester/LLMRequester.h"
#include "ModuleFolders/TaskConfig/PlatformRun.h"

#include <fmt/format.h>

namespace lirane {

namespace {

constexpr const char* TEST_MESSAGE = "小可爱，你在干嘛";
constexpr const char* TEST_SYSTEM =
    "你接下来要扮演我的女朋友，名字叫欣雨，请你以女朋友的方式回复我。";
constexpr std::size_t SHOWN_CHARACTERS = 8;

// Where a bad field of the platform under test is, for the message the user sees.
constexpr const char* PLATFORM_FIELD = "the platform's field";

// Ties the lookup to PLATFORM_FIELD, so that a complaint about a field can say where it is.
std::string text_field(const Json& entry, const char* field) {
    return optional_string(entry, field, PLATFORM_FIELD);
}

std::string joined_masked(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) {
        text += (text.empty() ? "" : ", ") + ApiTest::masked_key(key);
    }
    return text;
}

} // namespace

std::string ApiTest::masked_key(const std::string& key) {
    // Lengths are in bytes. A key of 15 becomes 15 stars; one of 20 becomes 12 stars and its last
    // 8 characters.
    if (key.size() < 2 * SHOWN_CHARACTERS) {
        return std::string(key.size(), '*');
    }
    return std::string(key.size() - SHOWN_CHARACTERS, '*') +
           key.substr(key.size() - SHOWN_CHARACTERS);
}

Json ApiTest::run(const Json& platform, std::stop_token stop) {
    std::vector<std::string> keys;
    std::vector<std::string> success;
    std::vector<std::string> failure;
    // Declared outside the try and raised only after a key has been sorted, so a key whose request
    // throws is still at this index and falls to failure with those behind it. With three keys and
    // a stop after the first, tested is 1 and the other two count as failed.
    std::size_t tested = 0;
    try {
        if (!platform.is_object()) {
            throw std::invalid_argument("the platform to test is not a map");
        }
        // Read before the tag and endpoint are checked, so an error there still reports the keys
        // as failed instead of returning two empty lists.
        keys = platform_api_keys(text_field(platform, "api_key"));
        const auto tag = text_field(platform, "tag");
        if (tag.empty()) {
            throw std::invalid_argument("the platform to test has no tag");
        }
        const auto endpoint = complete_endpoint(
            vendor_for(tag, text_field(platform, "api_format")), text_field(platform, "api_url"),
            optional_bool(platform, "auto_complete", PLATFORM_FIELD));
        // The key stays empty here; the loop fills it in before each request.
        Json request = {
            {"target_platform", tag},
            {"api_url", endpoint},
            {"api_key", ""},
            {"api_format", text_field(platform, "api_format")},
            {"model_name", text_field(platform, "model")},
            {"region", text_field(platform, "region")},
            {"access_key", text_field(platform, "access_key")},
            {"secret_key", text_field(platform, "secret_key")},
            {"extra_body", optional_object(platform, "extra_body", PLATFORM_FIELD)},
        };
        const Json messages = Json::array({{{"role", "user"}, {"content", TEST_MESSAGE}}});

        // The stop is looked at between keys and is not passed on to the request itself.
        for (; tested < keys.size() && !stop.stop_requested(); ++tested) {
            const auto& key = keys[tested];
            request["api_key"] = key;
            Base::info("正在进行接口测试 ...");
            Base::info("接口名称 - " + Console::escape(text_field(platform, "name")));
            Base::info("接口地址 - " + Console::escape(endpoint));
            Base::info("接口密钥 - " + masked_key(key));
            Base::info("模型名称 - " + Console::escape(request["model_name"].get<std::string>()));
            if (!request["extra_body"].empty()) {
                Base::info("额外参数 - " + Console::escape(request["extra_body"].dump()));
            }
            Base::print(std::string("系统提示词 - ") + TEST_SYSTEM);
            Base::print("信息内容 - " + messages.dump());

            // A fresh message list per request: requesters may put the system prompt in it.
            const auto result = LLMRequester().sent_request(messages, TEST_SYSTEM, request);
            if (result.skip) {
                Base::error("接口测试失败 ... ");
                failure.push_back(key);
            } else {
                Base::info("接口测试成功 ...");
                Base::info("接口返回信息 - " +
                           Console::escape(result.response_content.value_or("")));
                success.push_back(key);
            }
        }
    } catch (const std::exception& e) {
        Base::error("接口测试失败 ... " + Console::escape(e.what()));
    }
    // Keys the test never reached did not prove to work.
    for (; tested < keys.size(); ++tested) {
        failure.push_back(keys[tested]);
    }

    Base::info(fmt::format("接口测试结果：共测试 {} 个接口，成功 {} 个，失败 {} 个 ...",
                           keys.size(), success.size(), failure.size()));
    if (!failure.empty()) {
        Base::error("失败的接口密钥 - " + joined_masked(failure));
    }
    return {{"failure", failure}, {"success", success}};
}

} // namespace lirane
