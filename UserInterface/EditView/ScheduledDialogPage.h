#pragma once

#include <QDialog>
#include <QTime>

class QTimeEdit;

namespace lirane::ui {

// Asks for the time of day at which a task should start.
class ScheduledDialogPage : public QDialog {
    Q_OBJECT
public:
    explicit ScheduledDialogPage(QWidget* parent = nullptr, const QString& title = {});

    QTime get_scheduled_time() const;
    QTimeEdit* time_edit() const { return time_edit_; }

private:
    QTimeEdit* time_edit_;
};

} // namespace lirane::ui
