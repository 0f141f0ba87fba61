#pragma once

#include <QWidget>

class QLabel;

namespace lirane::ui {

// A card's bold title over its grey description. The labels are named "cardTitle" and
// "cardDescription" so the theme style sheets give them their fonts and colours; an empty
// description is hidden so a title-only card stays centred.
class CardHeading : public QWidget {
    Q_OBJECT
public:
    CardHeading(const QString& title, const QString& description, int spacing = 0,
                QWidget* parent = nullptr);

    void set_title(const QString& title);
    void set_description(const QString& description);
    // A wrapping description grows in height instead of in width; the heading then needs the
    // free width of its row, or it wraps early.
    void set_wrapping(bool wrap);
    QString title() const;
    QString description() const;

private:
    QLabel* title_;
    QLabel* description_;
};

} // namespace lirane::ui
