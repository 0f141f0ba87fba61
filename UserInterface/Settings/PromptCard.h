#pragma once

#include "UserInterface/Widget/CardFrame.h"
#include <functional>

#include "Base/Json.h"

class QLabel;
class QPushButton;

namespace lirane::ui {

// One prompt in the grid of a prompt page: its name, the start of its content and, for the
// user's own prompts, edit and delete buttons (the shipped prompt shows a caption instead).
// A click on the card outside its buttons selects it.
class PromptCard : public CardFrame {
    Q_OBJECT
public:
    static constexpr int PREVIEW_LENGTH = 130;

    // `record`: id, name, content and type ("system" or "user").
    explicit PromptCard(Json record, QWidget* parent = nullptr);

    const Json& record() const { return record_; }
    void set_selected(bool selected);
    bool is_selected() const { return selected_; }

    QPushButton* edit_button() const { return edit_; }
    QPushButton* delete_button() const { return delete_; }

Q_SIGNALS:
    void clicked();
    void edit_requested();
    void delete_requested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Json record_;
    bool selected_ = false;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
};

} // namespace lirane::ui
