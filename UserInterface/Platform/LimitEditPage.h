#pragma once

#include "UserInterface/Platform/PlatformEditDialog.h"

namespace lirane::ui {

class SpinCard;

// Edits how fast a platform may be asked: requests and tokens per minute and key.
class LimitEditPage : public PlatformEditDialog {
    Q_OBJECT
public:
    static constexpr int MAXIMUM = 9999999;
    static constexpr int DEFAULT_RPM = 4096;
    static constexpr int DEFAULT_TPM = 4096000;

    LimitEditPage(QWidget* window, const std::string& key);

    SpinCard* rpm_card() const { return rpm_; }
    SpinCard* tpm_card() const { return tpm_; }

private:
    SpinCard* add_limit(const char* field, const QString& title, const QString& description,
                        int fallback);

    SpinCard* rpm_;
    SpinCard* tpm_;
};

} // namespace lirane::ui
