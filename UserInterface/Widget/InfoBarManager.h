#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace lirane::ui {

class InfoBar;

// Keeps the toasts of one window in a column at its top centre: new ones go below the others,
// the column closes up when one leaves, and it follows the window when it is resized. One
// manager per window, created with its first toast.
class InfoBarManager : public QObject {
    Q_OBJECT
public:
    static constexpr int TOP_MARGIN = 24;
    static constexpr int SPACING = 8;
    static constexpr int SIDE_MARGIN = 24;

    static InfoBarManager* of(QWidget* window);

    void add(InfoBar* bar);
    QList<InfoBar*> bars() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InfoBarManager(QWidget* window);
    void remove(InfoBar* bar);
    // Moves every toast to its place; animated when the column closes up.
    void reflow(bool animated);

    QWidget* window_;
    QList<QPointer<InfoBar>> bars_;
};

} // namespace lirane::ui
