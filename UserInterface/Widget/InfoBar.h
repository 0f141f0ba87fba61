#pragma once

#include <QFrame>
#include <QString>

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QPropertyAnimation;

namespace lirane::ui {

enum class InfoBarKind { INFO, SUCCESS, WARNING, ERROR };

// A toast at the top centre of a window: the kind's icon, a bold title, the message and a
// close button. Several toasts on one window stack downwards and close up when one goes.
// Create them on the interface thread only (worker threads report through the event bus).
class InfoBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int DEFAULT_DURATION_MS = 2500;

    // Shows a toast over `parent` that fades out after `duration_ms` (never, when negative).
    // Throws std::invalid_argument without a parent and std::logic_error off the interface
    // thread. The toast deletes itself once closed.
    static InfoBar* show_message(InfoBarKind kind, const QString& title, const QString& content,
                                 QWidget* parent, int duration_ms = DEFAULT_DURATION_MS);
    static InfoBar* info(const QString& title, const QString& content, QWidget* parent,
                         int duration_ms = DEFAULT_DURATION_MS);
    static InfoBar* success(const QString& title, const QString& content, QWidget* parent,
                            int duration_ms = DEFAULT_DURATION_MS);
    static InfoBar* warning(const QString& title, const QString& content, QWidget* parent,
                            int duration_ms = DEFAULT_DURATION_MS);
    static InfoBar* error(const QString& title, const QString& content, QWidget* parent,
                          int duration_ms = DEFAULT_DURATION_MS);

    InfoBarKind kind() const { return kind_; }
    QString title() const;
    QString content() const;
    QAbstractButton* close_button() const { return close_button_; }

    // Lays the toast out for a window whose width leaves `max_width` for it: one line when
    // title and message fit, else the message wraps under the title.
    void fit_width(int max_width);

    // Fades out, then closes.
    void fade_out();

Q_SIGNALS:
    // The toast has left the window; it is deleted right after.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InfoBar(InfoBarKind kind, const QString& title, const QString& content, QWidget* parent);
    void finish();
    void refresh_icon();

    InfoBarKind kind_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* content_;
    QBoxLayout* text_layout_;
    QAbstractButton* close_button_;
    QPropertyAnimation* fade_ = nullptr;
    bool finished_ = false;
};

} // namespace lirane::ui
