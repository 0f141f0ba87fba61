/*
 * Fills the empty translations of a glossary by sending its rows to a model in groups. run
 * collects the indexes of untranslated rows, passes each group through a ChunkPipeline, and writes
 * the answers back into those rows. GlossaryRecipe gives the pipeline its two ends: prepare
 * numbers the terms, and check has parse_answer turn the reply back into as many lines. Terms and
 * translations are matched by position alone, so the line count must agree. The first group that
 * fails ends the job.
 */
#include "ModuleFolders/SimpleExecutor/GlossaryTranslator.h"

#include "Base/Base.h"
#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "Base/Regex.h"
#include "Base/StringUtil.h"
#include "ModuleFolders/ChunkPipeline/ChunkPipeline.h"
#include "ModuleFolders/SimpleExecutor/JobChannel.h"
#include "ModuleFolders/TaskConfig/TaskSettings.h"

#include <fmt/format.h>

namespace lirane {

namespace {

// A missing, null or empty dst counts as untranslated; any other value, even one that is not a
// string, is left as it stands.
bool needs_translation(const Json& row) {
    const auto dst = row.find("dst");
    return dst == row.end() || dst->is_null() ||
           (dst->is_string() && dst->get_ref<const std::string&>().empty());
}

// A row without a usable src yields an empty string, so it still takes up its number and the later
// terms keep theirs.
std::string source_of(const Json& row) {
    const auto src = row.find("src");
    return src != row.end() && src->is_string() ? src->get<std::string>() : std::string();
}

std::string system_text(const std::string& target_language) {
    return fmt::format("Translate the source text from the glossary into {} line by line, "
                       "maintaining accuracy and naturalness, and output the translation wrapped "
                       "in a textarea tag:\n<textarea>\n1.{} text\n</textarea>\n",
                       target_language, target_language);
}

// updated_data is null, so translations from groups already finished are not handed out with an
// error.
Json error_payload(const std::string& message) {
    return {{"status", "error"}, {"message", message}, {"updated_data", nullptr}};
}

// The glossary's own prompt and answer form: numbered terms in, a textarea block out.
class GlossaryRecipe : public ChunkRecipe {
public:
    explicit GlossaryRecipe(std::string target_language)
        : target_language_(std::move(target_language)) {}

    PreparedChunk prepare(const ChunkInput& input) const override {
        PreparedChunk chunk;
        chunk.texts = input.sources;
        std::string user;
        // Keys count from 0 but the prompt counts from 1: sources 0 = foo and 1 = bar become 1.foo
        // and 2.bar on separate lines.
        for (std::size_t k = 0; k < input.sources.size(); ++k) {
            user += fmt::format("{}{}.{}", k == 0 ? "" : "\n", k + 1,
                                input.sources[std::to_string(k)].get<std::string>());
        }
        chunk.prompt.system = system_text(target_language_);
        chunk.prompt.messages = Json::array({chat_message("user", std::move(user))});
        return chunk;
    }

    CheckedAnswer check(const ChunkInput&, const PreparedChunk& chunk,
                        const std::string& answer) const override {
        CheckedAnswer checked;
        try {
            // parse_answer throws on a bad reply; the catch turns that into checked.error, and
            // passed is set only once every line is in place.
            const auto lines = GlossaryTranslator::parse_answer(answer, chunk.texts.size());
            for (std::size_t k = 0; k < lines.size(); ++k) {
                checked.lines[std::to_string(k)] = lines[k];
            }
            checked.restored = checked.lines;
            checked.passed = true;
        } catch (const std::exception& e) {
            checked.error = e.what();
        }
        return checked;
    }

private:
    std::string target_language_;
};

} // namespace

// For two terms, a block holding 1.foo and 2.bar gives foo and bar. The numbers are stripped
// without being read.
std::vector<std::string> GlossaryTranslator::parse_answer(const std::string& answer,
                                                          std::size_t expected) {
    static const Regex block("<textarea.*?>(.*?)</textarea>", Regex::DOTALL);
    static const Regex number("^\\d+\\.");
    const auto matches = block.find_all(answer);
    if (matches.empty()) {
        throw std::runtime_error("回复中没有 textarea 块");
    }
    // Trimming drops the breaks next to the tags, which would otherwise count as empty lines and
    // spoil the comparison with expected.
    const auto content = std::string(trim(matches.back().group(1).value_or("")));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const auto end = content.find('\n', start);
        const auto line = content.substr(start, end == std::string::npos ? end : end - start);
        lines.push_back(std::string(trim(number.replace(line, "", 1))));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // Blank lines within the block count too. With a line missing or extra there is no telling
    // which term each belongs to, so the whole answer is refused.
    if (lines.size() != expected) {
        throw std::runtime_error("翻译结果数量不匹配");
    }
    return lines;
}

Json GlossaryTranslator::run(const Json& settings, const Json& payload, std::stop_token stop) {
    try {
        Json rows =
            payload.is_object() ? payload.value("prompt_dictionary_data", Json::array()) : Json();
        // An absent list and a null one both end as an empty list, which leads to the
        // nothing-to-translate result instead of an error.
        if (rows.is_null()) {
            rows = Json::array();
        }
        if (!rows.is_array()) {
            throw std::invalid_argument("the glossary to translate is not a list of rows");
        }
        // Holds indexes into rows, so that results can go back to their own rows. The loop checks
        // all rows before the first request is sent.
        std::vector<std::size_t> pending;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].is_object()) {
                throw std::invalid_argument(fmt::format("glossary row {} is not a map", i + 1));
            }
            if (needs_translation(rows[i])) {
                pending.push_back(i);
            }
        }
        if (pending.empty()) {
            Base::info("没有需要翻译的术语");
            return {{"status", "null"}, {"updated_data", rows}};
        }

        const auto task = TaskSettings::for_job(settings, TaskType::TRANSLATION);
        const auto& target_language = task.target_language;
        const GlossaryRecipe recipe(target_language);
        JobChannel channel(task, stop);
        const ChunkPipeline pipeline(recipe, channel.channel());

        const auto total = pending.size();
        // Rounds up: with groups of 10, 25 terms would make 3 groups, the last one holding 5.
        const auto groups = (total + GROUP_SIZE - 1) / GROUP_SIZE;
        Base::info(fmt::format(" 开始术语表循环翻译 \n├ 未翻译术语总数: {}\n├ 分组数量: {}\n└ "
                               "每组上限: {}术语",
                               total, groups, GROUP_SIZE));
        std::size_t done = 0;
        for (std::size_t g = 0; g < groups; ++g) {
            if (stop.stop_requested()) {
                return error_payload("术语表翻译已中止");
            }
            const auto first = g * GROUP_SIZE;
            const auto count = std::min(GROUP_SIZE, total - first);
            Base::info(fmt::format(" 正在处理第 {}/{} 组 \n├ 本组术语范围: {}-{}\n└ 实际处理数量: "
                                   "{}术语",
                                   g + 1, groups, first + 1, first + count, count));
            ChunkInput input;
            for (std::size_t k = 0; k < count; ++k) {
                // Keys restart at 0 in each group; pending[first + k] leads back to the row.
                input.sources[std::to_string(k)] = source_of(rows[pending[first + k]]);
            }
            Base::info(fmt::format(" 正在发送API请求...\n└ 目标语言: {}",
                                   Console::escape(target_language)));
            const auto outcome = pipeline.run(input);
            if (outcome.status == ChunkStatus::GAVE_UP) {
                return error_payload("术语表翻译已中止");
            }
            if (outcome.status == ChunkStatus::REQUEST_FAILED) {
                Base::error(fmt::format("第 {}/{} 组翻译失败", g + 1, groups));
                return error_payload(fmt::format("第 {} 组翻译请求失败", g + 1));
            }
            if (outcome.status != ChunkStatus::PASSED) {
                const auto why = outcome.status == ChunkStatus::EMPTY_ANSWER
                                     ? std::string("回复为空")
                                     : outcome.answer.error;
                Base::error("翻译结果解析失败: " + Console::escape(why));
                return error_payload(fmt::format("第 {} 组结果解析失败", g + 1));
            }
            for (std::size_t k = 0; k < count; ++k) {
                // PASSED means parse_answer found exactly count lines, so each key from 0 to count
                // - 1 exists.
                rows[pending[first + k]]["dst"] = outcome.answer.restored[std::to_string(k)];
            }
            done += count;
            // total cannot be 0 here, as an empty pending list has returned above.
            Base::info(fmt::format("├ 本组完成数量: {}\n├ 累计完成进度: {}/{}\n└ 进度百分比: {}%",
                                   count, done, total, done * 100 / total));
        }
        Base::info(fmt::format(" 术语表翻译全部完成 \n├ 总处理组数: {}\n├ 总翻译术语: {}\n└ "
                               "最终状态: {}",
                               groups, done, done == total ? "成功" : "失败"));
        return {{"status", "success"}, {"updated_data", rows}};
    } catch (const std::exception& e) {
        Base::error("术语表翻译失败: " + Console::escape(e.what()));
        return error_payload(e.what());
    }
}

} // namespace lirane
