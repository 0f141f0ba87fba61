#pragma once

#include <QFrame>

class QLabel;

namespace lirane::ui {

class BusyIndicator;
class IconWidget;

// A small panel over the window while a project loads: a spinning ring beside a title and a
// line of text; when the work ends it shows a done or failed mark and fades away.
class LoadStateTip : public QFrame {
    Q_OBJECT
public:
    enum class State { BUSY, DONE, FAILED };
    static constexpr int LINGER_MS = 1500;

    LoadStateTip(const QString& title, const QString& content, QWidget* parent);

    void set_title(const QString& title);
    void set_content(const QString& content);
    // DONE and FAILED stop the ring, show their mark and close the tip a moment later.
    void set_state(State state);
    State state() const { return state_; }
    QString title() const;
    QString content() const;

    // Centred horizontally in the parent, `top` pixels from its top.
    void place(int top = 32);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    State state_ = State::BUSY;
    BusyIndicator* ring_;
    IconWidget* mark_;
    QLabel* title_;
    QLabel* content_;
};

} // namespace lirane::ui
