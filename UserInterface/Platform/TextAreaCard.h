#pragma once

#include <QString>
#include <functional>

#include "UserInterface/Widget/CardFrame.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace lirane::ui {

class CardHeading;

// A text setting too long for one line (keys, a request body), edited under its heading. A
// secret is masked until the user reveals it with the eye button; masked, it is still typed
// and pasted as usual.
class TextAreaCard : public CardFrame {
    Q_OBJECT
public:
    enum class Kind { PLAIN, SECRET };
    // Fires on the user's edits only, never for set_text.
    using TextChanged = std::function<void(TextAreaCard*, const QString&)>;

    TextAreaCard(const QString& title, const QString& description, Kind kind,
                 TextChanged text_changed = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void set_text(const QString& text);
    void set_placeholder_text(const QString& text);

    bool is_secret() const { return reveal_button_ != nullptr; }
    bool is_revealed() const;
    void set_revealed(bool revealed);

    // A red note under the editor (input that was not taken); an empty text hides it.
    void set_error(const QString& message);
    QString error() const;

    QPlainTextEdit* text_edit() const { return text_edit_; }
    // The masked editor of a secret (nullptr for plain text).
    QLineEdit* masked_edit() const { return masked_edit_; }
    QToolButton* reveal_button() const { return reveal_button_; }

private:
    void take_edit(const QString& text);
    void refresh_reveal_button();

    QString text_;
    QPlainTextEdit* text_edit_;
    QLineEdit* masked_edit_ = nullptr;
    QToolButton* reveal_button_ = nullptr;
    QLabel* error_;
    TextChanged text_changed_;
};

} // namespace lirane::ui
