#pragma once

#include <QAbstractButton>

namespace lirane::ui {

// A Fluent toggle switch: a pill-shaped track with a round knob, filled with the accent
// colour when on, and an optional text beside it that names the current state.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);

    // Texts shown beside the switch when on and when off; empty texts show none.
    void set_on_text(const QString& text);
    void set_off_text(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole widget, text included, toggles the switch.
    bool hitButton(const QPoint& pos) const override;

private:
    QString state_text() const;

    QString on_text_;
    QString off_text_;
};

} // namespace lirane::ui
