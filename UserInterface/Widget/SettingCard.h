#pragma once

#include <QString>
#include <functional>

#include "UserInterface/Widget/CardFrame.h"

class QHBoxLayout;

namespace lirane::ui {

class CardHeading;

// The row every setting card shares: title over description on the left, a stretch, then
// the card's control (and whatever a page appends after it).
class SettingCard : public CardFrame {
    Q_OBJECT
public:
    void set_title(const QString& title);
    void set_description(const QString& description);
    QString title() const;
    QString description() const;

    // Appends to the row, after the control.
    void add_widget(QWidget* widget, int stretch = 0);
    void add_spacing(int size);

protected:
    SettingCard(const QString& title, const QString& description, QWidget* parent);

    // The last step of every card's constructor: `init` may set the control from the settings,
    // and only then is the change callback connected, so that setting does not count as a
    // change by the user.
    template <class Card, class Sender, class Signal, class... Args>
    void finish(Card* card, const std::function<void(Card*)>& init, Sender* sender, Signal signal,
                const std::function<void(Card*, Args...)>& changed) {
        if (init)
            init(card);
        connect_change(card, sender, signal, changed);
    }

    // Forwards the control's signal to a change callback that also receives the card.
    template <class Card, class Sender, class Signal, class... Args>
    static void connect_change(Card* card, Sender* sender, Signal signal,
                               const std::function<void(Card*, Args...)>& changed) {
        if (changed)
            connect(sender, signal, card,
                    [card, changed](Args... args) { changed(card, args...); });
    }

    QHBoxLayout* row() const { return row_; }

private:
    CardHeading* heading_;
    QHBoxLayout* row_;
};

} // namespace lirane::ui
