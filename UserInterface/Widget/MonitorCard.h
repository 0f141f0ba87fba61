#pragma once

#include <QIcon>
#include <functional>

#include "UserInterface/Widget/CardFrame.h"

class QLabel;
class QVBoxLayout;

namespace lirane::ui {

class IconWidget;

// The common frame of the monitoring cards: a top row with a small icon and a grey title, the
// card's own content below it, and a click that the dashboard can act on.
class MonitorCard : public CardFrame {
    Q_OBJECT
public:
    using Clicked = std::function<void()>;

    void set_title(const QString& title);
    QString title() const;
    // A null icon hides the icon.
    void set_icon(const QIcon& icon);

Q_SIGNALS:
    // A left-button press and release inside the card.
    void clicked();

protected:
    MonitorCard(const QString& title, const QIcon& icon, QWidget* parent, Clicked clicked);

    // Where the card puts its content, under the top row.
    QVBoxLayout* body() const { return body_; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    IconWidget* icon_;
    QLabel* title_;
    QVBoxLayout* body_;
    bool pressed_ = false;
};

} // namespace lirane::ui
