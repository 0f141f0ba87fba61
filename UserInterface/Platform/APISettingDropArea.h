#pragma once

#include <QFrame>

class QLabel;

namespace lirane::ui {

// Where a platform button is dropped to choose it for one task ("translate" or "polish"). It
// takes only drags that carry a platform tag, and shows the chosen platform's name.
class APISettingDropArea : public QFrame {
    Q_OBJECT
public:
    APISettingDropArea(const QString& setting_key, const QString& text, QWidget* parent = nullptr);

    QString setting_key() const { return setting_key_; }
    // The chosen platform's name; an empty name shows the invitation to drop one.
    void set_platform_name(const QString& name);
    QString platform_text() const;
    bool is_drag_over() const { return drag_over_; }

Q_SIGNALS:
    void apiDropped(const QString& setting_key, const QString& api_tag);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void set_drag_over(bool over);

    QString setting_key_;
    QLabel* platform_;
    bool drag_over_ = false;
};

} // namespace lirane::ui
