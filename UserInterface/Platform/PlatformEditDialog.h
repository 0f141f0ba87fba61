#pragma once

#include <QDialog>
#include <string>

#include "Base/Json.h"

class QPushButton;
class QTimer;
class QVBoxLayout;

namespace lirane::ui {

// The frame of the platform editors: a heading, a scrolling column of setting cards and one
// close button. Every change is saved by itself, so closing is all there is to do.
//
// Changes are saved SAVE_DELAY_MS after the last one, together: a save rewrites the whole
// settings file and asks the credential store for every key, which would make typing an
// address or dragging a slider stutter if it ran for each keystroke. Whatever is pending is
// saved when the editor closes.
class PlatformEditDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 720;
    static constexpr int SAVE_DELAY_MS = 300;

    ~PlatformEditDialog() override;

    // Saves the changes still waiting for the delay.
    void flush_saves();
    bool has_pending_saves() const;

    void done(int result) override;

    const std::string& platform_tag() const { return tag_; }
    QPushButton* close_button() const { return close_button_; }
    // The cards in the order they are shown.
    QList<QWidget*> cards() const;

protected:
    // `tag` names the platform; `entry` is its stored entry (read once, when the editor opens).
    PlatformEditDialog(QWidget* window, std::string tag, const QString& title);

    void add_card(QWidget* card);
    // The entry as stored when the editor opened.
    const Json& entry() const { return entry_; }
    // Saves one field of the platform, after the delay.
    void save_field(const std::string& field, Json value);

private:
    std::string tag_;
    Json entry_;
    Json pending_ = Json::object();
    QTimer* save_timer_;
    QVBoxLayout* cards_;
    QPushButton* close_button_;
};

} // namespace lirane::ui
