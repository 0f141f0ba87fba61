/*
 * Declares a card that takes the ring's range, value and look at construction, forwards later
 * changes through its setters, and hands out the ring itself for anything else.
 */
#pragma once

#include "UserInterface/Widget/MonitorCard.h"

namespace lirane::ui {

class ProgressRing;

// The dashboard's overall progress: a ring centred under the title.
class ProgressRingCard : public MonitorCard {
    Q_OBJECT
public:
    ProgressRingCard(const QString& title, const QIcon& icon = {}, int minimum = 0,
                     int maximum = 100, int value = 0, int stroke_width = 8,
                     QSize ring_size = {100, 100}, bool text_visible = true,
                     QWidget* parent = nullptr, Clicked clicked = {});

    void set_value(int value);
    void set_range(int minimum, int maximum);
    void set_format(const QString& format);
    void set_text_visible(bool visible);

    ProgressRing* ring() const { return ring_; }

private:
    // Created as a child widget, so Qt deletes it with its parent.
    ProgressRing* ring_;
};

} // namespace lirane::ui
