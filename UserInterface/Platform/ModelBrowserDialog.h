#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Json.h"

class QLabel;
class QLineEdit;
class QPushButton;

class QGridLayout;

namespace lirane::ui {

class BusyIndicator;

// Carries the result of a model list fetch from the worker thread to the dialog: its signals
// are emitted on the worker thread and reach the dialog queued, on the interface thread.
class ModelFetchRelay : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void fetched(const QStringList& names);
    void failed(const QString& message);
};

// Lists the models a platform's service offers, fetched on a worker thread, in pages of 50
// checkable names with a search line; the names the user picks are handed over on
// confirmation.
class ModelBrowserDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int PAGE_SIZE = 50;
    static constexpr int STOP_WAIT_MS = 2000;
    using Fetch =
        std::function<std::vector<std::string>(const std::string& tag, const Json& entry)>;

    // Starts fetching at once. `fetch` runs on the worker thread; it throws to report failure.
    ModelBrowserDialog(QWidget* window, const QString& platform_key, const Json& platform_config,
                       Fetch fetch = {});
    ~ModelBrowserDialog() override;

    // The names confirmed (or picked so far), in list order.
    QStringList get_selected_models() const;

    bool is_loading() const { return loading_; }
    bool has_failed() const { return failed_; }
    QStringList all_models() const { return models_; }
    // The names on the current page, in order.
    QStringList shown_models() const;
    QList<QPushButton*> model_buttons() const { return buttons_; }
    QLineEdit* search_edit() const { return search_; }
    QLabel* page_label() const { return page_label_; }
    QLabel* state_label() const { return state_label_; }
    QPushButton* previous_button() const { return previous_; }
    QPushButton* next_button() const { return next_; }
    QPushButton* yes_button() const { return yes_; }
    QPushButton* cancel_button() const { return cancel_; }
    int current_page() const { return page_; }
    int page_count() const;

Q_SIGNALS:
    void selectedConfirmed(const QStringList& models);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void start_fetch(const std::string& tag, const Json& entry, Fetch fetch);
    // Marks the worker so that a late result is dropped, and waits a while for its thread.
    void stop_worker();
    void show_models(const QStringList& names);
    void show_failure(const QString& message);
    void set_loading(bool loading);
    void apply_filter();
    void show_page(int page);
    void toggle_model(const QString& name, bool checked);
    void confirm();

    QLineEdit* search_;
    QPushButton* previous_;
    QPushButton* next_;
    QLabel* page_label_;
    QWidget* grid_host_;
    QGridLayout* grid_;
    BusyIndicator* busy_;
    QLabel* state_label_;
    QPushButton* yes_;
    QPushButton* cancel_;
    QList<QPushButton*> buttons_;

    QStringList models_;   // everything fetched, sorted
    QStringList filtered_; // what the search leaves
    QStringList selected_;
    int page_ = 0;
    bool loading_ = false;
    bool failed_ = false;

    std::shared_ptr<std::atomic<bool>> cancelled_;
    QPointer<QThread> worker_;
    QPointer<ModelFetchRelay> relay_;
};

} // namespace lirane::ui
