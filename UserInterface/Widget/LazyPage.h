#pragma once

#include <QWidget>
#include <functional>

namespace lirane::ui {

// A page of the navigation that builds its content the first time it is shown (or asked for),
// so that pages the user never opens cost nothing at start-up. It carries the route key as its
// object name from the start; the content fills it edge to edge.
class LazyPage : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;

    LazyPage(const QString& route_key, Factory factory, QWidget* parent = nullptr);

    // The content, built now when it was not yet.
    QWidget* content();
    bool is_built() const { return content_ != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Factory factory_;
    QWidget* content_ = nullptr;
};

} // namespace lirane::ui
