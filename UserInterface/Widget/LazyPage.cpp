/*
 * Showing the page and calling content() lead to the same build, which runs once and puts the
 * result in the page's layout.
 */
#include "UserInterface/Widget/LazyPage.h"

#include <QVBoxLayout>

namespace lirane::ui {

LazyPage::LazyPage(const QString& route_key, Factory factory, QWidget* parent)
    : QWidget(parent), factory_(std::move(factory)) {
    setObjectName(route_key);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWidget* LazyPage::content() {
    if (!content_) {
        content_ = factory_();
        layout()->addWidget(content_);
        // Releases whatever the factory captured; it is not needed again.
        factory_ = nullptr;
    }
    return content_;
}

void LazyPage::showEvent(QShowEvent* event) {
    content();
    QWidget::showEvent(event);
}

} // namespace lirane::ui
