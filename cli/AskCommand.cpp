// lirane-cli ask: one message to one platform through the same dispatcher as a task, so a
// user can check a platform's address, key and model from a terminal.
#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "ModuleFolders/LLMRequester/LLMRequester.h"
#include "ModuleFolders/TaskConfig/PlatformRun.h"
#include "cli/CliCommand.h"

#include <fmt/format.h>

namespace lirane::cli {

namespace {

int run_ask(const CommandOptions& options) {
    const std::string tag = *options.value("--platform");
    const std::string& text = options.positional();
    if (tag.empty() || text.empty()) {
        throw UsageError("ask needs a platform TAG and a TEXT, e.g. ask --platform openai "
                         "\"Hello\"");
    }
    // The request settings a task would send: the same key rule, address completion and
    // fields, from the first key of the platform.
    Json request;
    try {
        const auto platform = resolve_platform(Base::load_config(), tag);
        request = platform.request_config_with(platform.api_keys.front());
    } catch (const std::exception& e) {
        Base::error("ask: " + Console::escape(e.what()) +
                    " (settings: " + Console::escape(Base::config_store()->path().string()) + ")");
        return 1;
    }
    const Json messages = Json::array({{{"role", "user"}, {"content", text}}});
    const auto result = LLMRequester().sent_request(messages, "", request);
    if (result.skip) {
        return 1; // the requester has logged what went wrong
    }
    if (!result.response_think.empty()) {
        Base::info("Thinking:");
        Base::print(result.response_think);
    }
    Base::info(fmt::format("Answer from {} ({}):", Console::escape(tag),
                           Console::escape(request["model_name"].get<std::string>())));
    Base::print(result.response_content.value_or("(no answer text)"));
    Base::info(fmt::format("Tokens: {} prompt, {} completion", result.prompt_tokens,
                           result.completion_tokens));
    return 0;
}

const CliCommandRegistration registration{{
    "ask",
    {.options = {{"--platform", "TAG", true}}, .positional = "TEXT"},
    "send TEXT to the platform TAG of the settings and show the answer",
    run_ask,
}};

} // namespace

} // namespace lirane::cli
