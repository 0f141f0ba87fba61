/*
 * Shows two number cards, one per limit, inside the base dialog's scrolling column. Each card
 * takes its start value from the entry read at opening and passes edits to save_field, where the
 * base class delays and groups the writes.
 */
#include "UserInterface/Platform/LimitEditPage.h"

#include <algorithm>

#include "UserInterface/Widget/SpinCard.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

LimitEditPage::LimitEditPage(QWidget* window, const std::string& key)
    : PlatformEditDialog(window, key, tr_ui("编辑限速")) {
    setObjectName("limitEditPage");
    rpm_ = add_limit("rpm_limit", tr_ui("每分钟请求数"),
                     tr_ui("RPM，即每个密钥在一分钟内能响应的请求的最大数量"), DEFAULT_RPM);
    tpm_ = add_limit("tpm_limit", tr_ui("每分钟 Token 数"),
                     tr_ui("TPM，即每个密钥在一分钟内能生成的 Token 的最大数量"), DEFAULT_TPM);
}

// Both lambdas keep `field` as a bare pointer, so the text must outlive the card; the
// constructor's literals do.
SpinCard* LimitEditPage::add_limit(const char* field, const QString& title,
                                   const QString& description, int fallback) {
    auto* card = new SpinCard(
        title, description,
        [this, field, fallback](SpinCard* spin) {
            spin->set_range(0, MAXIMUM);
            // Clamped as a double before the cast, since a double outside int's range has no
            // defined conversion: 1e12 gives 9999999, -5 gives 0. A missing or non-numeric value
            // gives the fallback.
            const auto stored = entry().value(field, Json());
            spin->set_value(stored.is_number()
                                ? static_cast<int>(std::clamp(stored.get<double>(), 0.0,
                                                              static_cast<double>(MAXIMUM)))
                                : fallback);
        },
        [this, field](SpinCard*, int value) { save_field(field, value); }, this);
    add_card(card);
    return card;
}

} // namespace lirane::ui
