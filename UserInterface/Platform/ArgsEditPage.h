#pragma once

#include <map>
#include <optional>

#include "UserInterface/Platform/PlatformEditDialog.h"

namespace lirane::ui {

class ComboBoxCard;
class SliderCard;
class SwitchButtonCard;
class TextAreaCard;

// Edits how a platform is asked: extra request-body fields, the sampling parameters and the
// thinking options, one row for each of those fields its `key_in_settings` names. The hints
// give the preset's value of each parameter.
class ArgsEditPage : public PlatformEditDialog {
    Q_OBJECT
public:
    static constexpr int BUDGET_MINIMUM = -1;
    static constexpr int BUDGET_MAXIMUM = 32768;

    ArgsEditPage(QWidget* window, const std::string& key);

    // The map that extra-body text stands for: empty text is an empty map, and so is null.
    // Text that is not JSON is read again with single quotes as double quotes (the way
    // Python dictionaries are often pasted). Nothing when it is still not a map.
    static std::optional<Json> parse_extra_body(const QString& text);

    TextAreaCard* extra_body_card() const { return extra_body_; }
    // The slider of top_p, temperature, presence_penalty, frequency_penalty or thinking_budget.
    SliderCard* slider_card(const std::string& field) const;
    SwitchButtonCard* think_switch_card() const { return think_switch_; }
    ComboBoxCard* think_depth_card() const { return think_depth_; }

private:
    void add_extra_body();
    void add_sampling_slider(const char* field, int minimum, int maximum);
    void add_think_switch();
    void add_think_depth();
    void add_thinking_budget();
    // The preset's value of `field` for this platform (the OpenAI entry's for platforms the
    // preset does not know); null when there is none.
    Json preset_value(const char* field) const;

    Json preset_platforms_;
    TextAreaCard* extra_body_ = nullptr;
    std::map<std::string, SliderCard*> sliders_;
    SwitchButtonCard* think_switch_ = nullptr;
    ComboBoxCard* think_depth_ = nullptr;
};

} // namespace lirane::ui
