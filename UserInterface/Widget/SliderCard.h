#pragma once

#include "UserInterface/Widget/SettingCard.h"

class QLabel;
class QSlider;

namespace lirane::ui {

// An integer setting on a slider, with a label the page fills with the value (or its meaning).
class SliderCard : public SettingCard {
    Q_OBJECT
public:
    using Init = std::function<void(SliderCard*)>;
    using ValueChanged = std::function<void(SliderCard*, int)>;

    SliderCard(const QString& title, const QString& description, Init init = {},
               ValueChanged value_changed = {}, QWidget* parent = nullptr);

    void set_range(int minimum, int maximum);
    void set_value(int value);
    int value() const;
    // The value label's text.
    void set_text(const QString& text);
    QString text() const;

    QSlider* slider() const { return slider_; }

private:
    QSlider* slider_;
    QLabel* value_label_;
};

} // namespace lirane::ui
