#pragma once

#include <QWidget>

namespace lirane::ui {

// A circular progress indicator: a faint full track and an accent arc that grows clockwise
// from the top, with an optional text in the middle.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(QWidget* parent = nullptr);

    void set_range(int minimum, int maximum);
    // Clamped to the range.
    void set_value(int value);
    void set_stroke_width(int width);
    void set_text_visible(bool visible);
    // The centre text; "%p" becomes the percentage, "%v" the value and "%m" the maximum, as
    // in a progress bar. Other text (line breaks included) shows as it is.
    void set_format(const QString& format);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int value() const { return value_; }
    bool is_text_visible() const { return text_visible_; }
    // The fraction done, 0 to 1 (0 for an empty range).
    double fraction() const;
    // The centre text as shown.
    QString text() const;

    QSize sizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    int stroke_width_ = 8;
    bool text_visible_ = true;
    QString format_ = QStringLiteral("%p%");
};

} // namespace lirane::ui
