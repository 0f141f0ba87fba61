/*
 * Builds the rows for a platform's request parameters and converts between stored JSON and what
 * the widgets can show. The constructor loads the preset first, because the slider rows quote its
 * values in their hints, and then adds the rows that the entry allows and, for thinking fields,
 * that the vendor's protocol reads. Sampling values are fractions in the store but whole
 * hundredths on the sliders. Extra body text must pass parse_extra_body before it is saved, so a
 * half-typed object leaves the last valid one in place.
 */
#include "UserInterface/Platform/ArgsEditPage.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>

#include "Base/JsonFields.h"
#include "ModuleFolders/LLMRequester/VendorProtocol.h"
#include "ModuleFolders/Platforms/PlatformPreset.h"
#include "UserInterface/Platform/PlatformStore.h"
#include "UserInterface/Platform/TextAreaCard.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/SliderCard.h"
#include "UserInterface/Widget/SwitchButtonCard.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// Slider steps per unit: position 70 stands for 0.7 and is shown as "0.70".
constexpr double SLIDER_SCALE = 100.0;

QString two_decimals(int slider_value) {
    return QString::number(slider_value / SLIDER_SCALE, 'f', 2);
}

// Strings are shown without the quotes that dump() would put around them; other values appear as
// JSON text.
QString shown_value(const Json& value) {
    return value.is_string() ? qs(value.get<std::string>()) : qs(value.dump());
}

} // namespace

ArgsEditPage::ArgsEditPage(QWidget* window, const std::string& key)
    : PlatformEditDialog(window, key, tr_ui("编辑参数")),
      preset_platforms_(PlatformPreset::preset_platforms(PlatformPreset::load_preset())) {
    setObjectName("argsEditPage");
    const std::pair<const char*, std::function<void()>> rows[] = {
        {"extra_body", [this] { add_extra_body(); }},
        {"top_p", [this] { add_sampling_slider("top_p", 0, 100); }},
        {"temperature", [this] { add_sampling_slider("temperature", 0, 200); }},
        {"presence_penalty", [this] { add_sampling_slider("presence_penalty", -200, 200); }},
        {"frequency_penalty", [this] { add_sampling_slider("frequency_penalty", -200, 200); }},
        {"think_switch", [this] { add_think_switch(); }},
        {"think_depth", [this] { add_think_depth(); }},
        {"thinking_budget", [this] { add_thinking_budget(); }},
    };
    // The thinking rows come from what the platform's protocol sends, never from its name.
    const ThinkingStyle thinking =
        vendor_for(platform_tag(), string_or(entry(), "api_format")).thinking;
    // The thinking style was worked out once above, so a format changed later does not alter the
    // rows of a page already built.
    for (const auto& [field, add] : rows) {
        const bool thinking_row = std::find(THINKING_FIELDS.begin(), THINKING_FIELDS.end(),
                                            field) != THINKING_FIELDS.end();
        // A thinking row needs both the platform's permission and a protocol that reads the field;
        // the other rows need the permission alone.
        if (PlatformStore::is_editable(entry(), field) &&
            (!thinking_row || thinking_reads(thinking, field)))
            add();
    }
}

std::optional<Json> ArgsEditPage::parse_extra_body(const QString& text) {
    const std::string trimmed = ss(text.trimmed());
    if (trimmed.empty())
        return Json::object();
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // check tests.
    auto parsed = Json::parse(trimmed, nullptr, false);
    if (parsed.is_discarded()) {
        // {'a': 1} becomes {"a": 1}. The swap touches every single quote, also those inside
        // strings, so it runs after the plain parse has failed: {"a": "it's"} is valid as it
        // stands and keeps its apostrophe.
        std::string double_quoted = trimmed;
        std::replace(double_quoted.begin(), double_quoted.end(), '\'', '"');
        parsed = Json::parse(double_quoted, nullptr, false);
    }
    if (parsed.is_null())
        return Json::object();
    // A list or a number here would break every request of the platform.
    if (!parsed.is_object())
        return std::nullopt;
    // Only an object gets this far: [1], 5 and text that failed both parses were turned away
    // above.
    return parsed;
}

Json ArgsEditPage::preset_value(const char* field) const {
    const std::string tag = platform_tag();
    // The last branch makes a temporary, so the whole expression yields a value, whose life the
    // reference extends to the end of the function. The iterator below stays valid for as long,
    // and the result is returned as a copy.
    const Json& preset = preset_platforms_.contains(tag)        ? preset_platforms_[tag]
                         : preset_platforms_.contains("openai") ? preset_platforms_["openai"]
                                                                : Json::object();
    const auto found = preset.find(field);
    return found != preset.end() ? *found : Json();
}

// Null when this page has no slider for the field; find() avoids adding an empty entry, which
// operator[] would do.
SliderCard* ArgsEditPage::slider_card(const std::string& field) const {
    const auto found = sliders_.find(field);
    return found == sliders_.end() ? nullptr : found->second;
}

void ArgsEditPage::add_extra_body() {
    extra_body_ = new TextAreaCard(
        "extra_body",
        tr_ui("请输入自定义Body，例如 ") +
            R"({"provider": {"order": ["DeepInfra", "Together"], "allow_fallbacks": false}})",
        TextAreaCard::Kind::PLAIN,
        [this](TextAreaCard* card, const QString& text) {
            const auto body = parse_extra_body(text);
            // Nothing is saved while the text is invalid, so the error stands beside an unchanged
            // stored value. The next valid text clears it.
            if (!body) {
                card->set_error(tr_ui("这不是一个 JSON 对象，修改尚未保存"));
                return;
            }
            card->set_error({});
            save_field("extra_body", *body);
        },
        this);
    extra_body_->set_placeholder_text(tr_ui("请输入自定义Body"));
    const auto stored = entry().value("extra_body", Json::object());
    // An empty object leaves the box blank, so the placeholder shows instead of {}. The dump keeps
    // non-ASCII characters readable and replaces invalid UTF-8 instead of throwing.
    if (stored.is_object() && !stored.empty())
        extra_body_->set_text(qs(stored.dump(4, ' ', false, Json::error_handler_t::replace)));
    add_card(extra_body_);
}

// The limits are in slider steps: -200 to 200 means -2.00 to 2.00. The callbacks keep the `field`
// pointer, so it must outlive the card, as the constructor's literals do.
void ArgsEditPage::add_sampling_slider(const char* field, int minimum, int maximum) {
    const Json preset = preset_value(field);
    const QString hint = preset.is_null() ? QString()
                                          : tr_ui("请谨慎设置，对于目标接口，此参数的默认值为") +
                                                " " + shown_value(preset);
    auto* card = new SliderCard(
        field, hint,
        [this, field, minimum, maximum](SliderCard* slider) {
            slider->set_range(minimum, maximum);
            const double stored = number_or(entry(), field, 0.0);
            // Rounding matters because 0.29 * 100 comes out just below 29 in floating point, and a
            // plain cast would show 0.28. The clamp then brings stored values into range: a
            // temperature of 3.0 gives 300 and is shown as 2.00.
            const int value =
                std::clamp(static_cast<int>(std::lround(stored * SLIDER_SCALE)), minimum, maximum);
            slider->set_value(value);
            slider->set_text(two_decimals(value));
        },
        [this, field](SliderCard* slider, int value) {
            slider->set_text(two_decimals(value));
            // Dividing by a double keeps the fraction: position 70 is saved as 0.7.
            save_field(field, value / SLIDER_SCALE);
        },
        this);
    sliders_[field] = card;
    add_card(card);
}

void ArgsEditPage::add_think_switch() {
    think_switch_ = new SwitchButtonCard(
        "think_switch", tr_ui("思考模式开关"),
        [this](SwitchButtonCard* card) {
            // As in the address completion switch, a value that is not a boolean counts as off.
            const auto stored = entry().value("think_switch", Json(false));
            card->set_checked(stored.is_boolean() && stored.get<bool>());
        },
        [this](SwitchButtonCard*, bool checked) { save_field("think_switch", checked); }, this);
    add_card(think_switch_);
}

void ArgsEditPage::add_think_depth() {
    think_depth_ = new ComboBoxCard(
        "think_depth", tr_ui("思考深度"), {"low", "medium", "high"},
        [this](ComboBoxCard* card) {
            // A stored depth outside the three choices is not found, and the row falls back to the
            // first one, "low".
            const int index = card->find_text(qs(entry().value("think_depth", "low")));
            card->set_current_index(index < 0 ? 0 : index);
        },
        [this](ComboBoxCard*, const QString& text) { save_field("think_depth", ss(text)); }, this);
    add_card(think_depth_);
}

void ArgsEditPage::add_thinking_budget() {
    // The hint quotes the preset when it holds a number and otherwise gives -1, the same value the
    // slider uses as its fallback.
    const Json preset = preset_value("thinking_budget");
    const QString hint = tr_ui("请谨慎设置，对于目标接口，此参数的默认值为") + " " +
                         (preset.is_number() ? shown_value(preset) : QString("-1")) +
                         tr_ui(" (-1代表自动)");
    auto* card = new SliderCard(
        "thinking_budget", hint,
        [this](SliderCard* slider) {
            slider->set_range(BUDGET_MINIMUM, BUDGET_MAXIMUM);
            // The budget is a whole number and is not scaled by SLIDER_SCALE. A stored 40000 is
            // shown as 32768, the upper limit.
            const int value =
                std::clamp(static_cast<int>(std::lround(number_or(entry(), "thinking_budget", -1))),
                           BUDGET_MINIMUM, BUDGET_MAXIMUM);
            slider->set_value(value);
            slider->set_text(QString::number(value));
        },
        [this](SliderCard* slider, int value) {
            slider->set_text(QString::number(value));
            save_field("thinking_budget", value);
        },
        this);
    // Kept in the same map as the sampling sliders, so slider_card finds it by its field name too.
    sliders_["thinking_budget"] = card;
    add_card(card);
}

} // namespace lirane::ui
