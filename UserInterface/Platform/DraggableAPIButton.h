#pragma once

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QPushButton>

class QMimeData;

namespace lirane::ui {

// A platform on the platform page: a click opens its menu (edit, test, ...), and dragging it
// onto a task's drop area chooses it for that task.
class DraggableAPIButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr const char* MIME_TYPE = "application/x-api-tag";
    static constexpr int WIDTH = 192;

    DraggableAPIButton(const QString& text, const QString& api_tag, QWidget* parent = nullptr);

    QString api_tag() const { return api_tag_; }
    QString name() const { return name_; }

    // Shown under the button when it is clicked; a menu without a parent becomes the button's.
    void set_menu(QMenu* menu);
    QMenu* menu() const { return menu_; }

    // What a drag of this button carries: the tag under MIME_TYPE and the name as plain text.
    QMimeData* make_mime_data() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void show_menu();
    void refresh_text();

    QString api_tag_;
    QString name_;
    QPointer<QMenu> menu_;
    QPoint press_position_;
    bool pressed_ = false;
};

} // namespace lirane::ui
