/*
 * Lets the user pick a project type and an input folder, stores both in the settings, and loads
 * the project on a worker thread. A dropped folder or the continue button leads to start_load,
 * which locks the cards and starts load on that thread. load answers with load_succeeded or
 * load_failed, whose slots run on the GUI thread, unlock the cards and update the tip. After a
 * success folder_selected passes the project on to the rest of the program.
 */
#include "UserInterface/EditView/StartupPage.h"

#include <QComboBox>
#include <QVBoxLayout>
#include <algorithm>

#include "Base/ConfigKeys.h"
#include "Base/Console.h"
#include "ModuleFolders/Formats/BuiltinFormats.h"
#include "ModuleFolders/ProjectSession/ProjectSession.h"
#include "UserInterface/EditView/LoadStateTip.h"
#include "UserInterface/Widget/ActionCard.h"
#include "UserInterface/Widget/ComboBoxCard.h"
#include "UserInterface/Widget/FluentIcon.h"
#include "UserInterface/Widget/FolderDropArea.h"
#include "UserInterface/Widget/FolderDropCard.h"
#include "UserInterface/Widget/InfoBar.h"
#include "UserInterface/Widget/Theme.h"

namespace lirane::ui {

namespace {

// The start page's notes, from the formats' own declarations: one group per heading, in the
// order the formats are listed.
QList<FormatNote> format_notes() {
    QList<FormatNote> notes;
    for (const FileFormat& format : builtin_formats()) {
        if (!format.badge.group) {
            continue;
        }
        const QString heading = QString::fromUtf8(format.badge.group);
        auto group = std::find_if(notes.begin(), notes.end(),
                                  [&](const FormatNote& note) { return note.heading == heading; });
        // Appending may move the list's storage, so the iterator is taken again from the end.
        // Badges with the headings A, B, A give two notes, the first holding both labels of A.
        if (group == notes.end()) {
            notes.append({heading, {}});
            group = std::prev(notes.end());
        }
        group->badges.append(QString::fromUtf8(format.badge.label));
    }
    return notes;
}

// Gives the statistics as a compact JSON list of triples, such as [["ja",120,0.5]]. Starting from
// Json::array() makes a file without statistics print as [] and not as null.
std::string stats_text(const std::vector<LanguageStat>& stats) {
    Json list = Json::array();
    for (const auto& stat : stats)
        list.push_back(Json::array({stat.code, stat.count, stat.confidence}));
    return list.dump();
}

} // namespace

StartupPage::StartupPage(std::vector<std::string> project_types, ProjectSession& session,
                         QWidget* parent)
    : QWidget(parent), project_types_(std::move(project_types)), session_(session) {
    setObjectName("startup_page");
    const Json config = save_config(load_config_from_default());

    // The options are translated names in the order of project_types_, so a combo box index is
    // also an index into that list. The settings store the untranslated type.
    QStringList options;
    for (const auto& type : project_types_)
        options << qs(tra(type));
    const auto stored_type =
        config_value(config, config_key::TRANSLATION_PROJECT).get<std::string>();
    // The first callback holds a reference to the local stored_type, so it may run only while this
    // constructor does.
    project_type_ = new ComboBoxCard(
        tr_ui("项目类型"),
        tr_ui("设置当前翻译项目所使用的原始文本的格式，注意，选择错误将不能进行翻译"), options,
        [this, &stored_type](ComboBoxCard* card) {
            const auto found = std::find(project_types_.begin(), project_types_.end(), stored_type);
            // A type nobody offers any more (a removed plugin) shows the first option but stays
            // stored until the user chooses.
            card->set_current_index(found == project_types_.end()
                                        ? 0
                                        : static_cast<int>(found - project_types_.begin()));
        },
        [this](ComboBoxCard* card, const QString&) {
            const int index = card->combo_box()->currentIndex();
            // The settings are loaded afresh for each change. Saving the copy read at construction
            // would undo whatever was stored since then.
            Json settings = load_config();
            // An index outside the list, such as -1 from an empty combo box, stores "AutoType".
            settings[config_key::TRANSLATION_PROJECT] =
                index >= 0 && index < static_cast<int>(project_types_.size())
                    ? project_types_[static_cast<std::size_t>(index)]
                    : std::string("AutoType");
            save_config(settings);
        },
        this);

    folder_ = new FolderDropCard(
        qs(config_value(config, config_key::LABEL_INPUT_PATH).get<std::string>()),
        [this](const QString& path) {
            // The path must be stored before start_load, because load takes it from the settings
            // and not as an argument.
            Json settings = load_config();
            settings[config_key::LABEL_INPUT_PATH] = ss(path.trimmed());
            save_config(settings);
            start_load(MODE_NEW);
        },
        this);

    folder_->drop_area()->set_format_notes(format_notes());

    continue_ = new ActionCard(tr_ui("继续项目"), tr_ui("加载上次的项目缓存并继续"), tr_ui("继续"),
                               fluent_icon(FluentIcon::CHEVRON_RIGHT, Qt::white), this);
    continue_->hide();
    connect(continue_, &ActionCard::clicked, this, [this] { start_load(MODE_CONTINUE); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addWidget(project_type_);
    layout->addWidget(folder_, 1);
    layout->addWidget(continue_);

    // The signals are emitted on the loader thread. The queued connection runs the slots on the
    // GUI thread, the only one that may touch widgets.
    connect(this, &StartupPage::load_succeeded, this, &StartupPage::on_load_succeeded,
            Qt::QueuedConnection);
    connect(this, &StartupPage::load_failed, this, &StartupPage::on_load_failed,
            Qt::QueuedConnection);
}

// Waits for a running load while the members it uses still exist. load checks no stop request, so
// destroying the page can take as long as the load does. Results still queued by then are dropped
// by Qt along with the page.
StartupPage::~StartupPage() {
    if (loader_.joinable())
        loader_.join();
}

Json StartupPage::default_config() const {
    return config_defaults_for({config_key::TRANSLATION_PROJECT, config_key::LABEL_INPUT_PATH});
}

void StartupPage::show_continue_button(bool show) {
    continue_->setVisible(show);
}

void StartupPage::set_cards_enabled(bool enabled) {
    folder_->setEnabled(enabled);
    continue_->setEnabled(enabled);
}

void StartupPage::start_load(const QString& mode) {
    // The cards are disabled while a load runs; a drop that still arrives is not taken.
    if (loading_)
        return;
    if (tip_)
        tip_->deleteLater();
    tip_ = new LoadStateTip(tr_ui("正在加载项目..."), tr_ui("客官请耐心等待哦~~"), window());
    tip_->place();
    tip_->show();
    tip_->raise();

    set_cards_enabled(false);
    // Set before the thread starts and cleared only in the two result slots, so a load that
    // reported nothing would block later ones.
    loading_ = true;
    if (loader_.joinable())
        loader_.join(); // the previous load has reported already; only its thread remains
    // The type shown is the type read. It is normally the stored one; a stored type that no
    // reader offers any more shows as the first option and stays stored until the user
    // chooses, but reading with it could only fail.
    const int index = project_type_->combo_box()->currentIndex();
    // An empty type means that no project type is on offer. load rejects that for a new project
    // but does not need a type to continue a saved one.
    std::string type = index >= 0 && index < static_cast<int>(project_types_.size())
                           ? project_types_[static_cast<std::size_t>(index)]
                           : std::string();
    // Mode and type are handed over by value: the worker must not read the combo box, and this
    // function's locals are gone while it runs.
    loader_ = std::jthread([this, mode = ss(mode), type = std::move(type)] { load(mode, type); });
}

// Runs on the loader thread, so it touches no widget and reports by signal alone. The catch-all is
// needed because an exception leaving a thread's function would end the program.
void StartupPage::load(const std::string& mode, const std::string& type) {
    try {
        const auto input = setting_value(session_.settings(), config_key::LABEL_INPUT_PATH);
        CacheProjectPtr project;
        if (mode == MODE_NEW) {
            if (type.empty())
                throw ProjectOpenError(tra("没有可用的项目类型"));
            project = session_.open_input(type, input);
        } else {
            // Reached for a mode other than MODE_NEW. The saved project is opened by path alone,
            // whatever type the combo box shows.
            project = session_.open_saved(input);
        }
        Q_EMIT load_succeeded(qs(project->project_name()), qs(mode));
    } catch (const std::exception& failure) {
        report_failure(failure.what());
    } catch (...) {
        report_failure(tra("未知错误"));
    }
}

// Call this only from inside a catch block: std::current_exception() gives the log the exception
// being handled and would be null elsewhere. The user's message has the headline on its first line
// and the reason below.
void StartupPage::report_failure(const std::string& reason) {
    const std::string headline =
        tra("翻译项目数据载入失败 ... 请检查是否正确设置项目类型与输入文件夹 ...");
    error(Console::escape(headline), std::current_exception());
    Q_EMIT load_failed(qs(headline + "\n" + reason));
}

void StartupPage::on_load_succeeded(const QString& project_name, const QString& mode) {
    loading_ = false;
    if (tip_) {
        tip_->set_title(tr_ui("项目加载成功！") + "🚀");
        tip_->set_state(LoadStateTip::State::DONE);
    }
    set_cards_enabled(true);
    log_project();
    // Sent last, when the cards are enabled and loading_ is cleared, so listeners find the page
    // ready for another load.
    Q_EMIT folder_selected(project_name, mode);
}

// Puts the page back into a usable state so the user can try again at once. folder_selected is not
// sent, and the reason appears in an error bar on the window.
void StartupPage::on_load_failed(const QString& message) {
    loading_ = false;
    if (tip_) {
        tip_->set_title(tr_ui("加载失败...") + "😵");
        tip_->set_state(LoadStateTip::State::FAILED);
    }
    set_cards_enabled(true);
    InfoBar::error(tr_ui("错误"), message, window());
}

void StartupPage::log_project() const {
    info("项目数据全部载入成功 ...");
    // Asks the session for its current project, as the load signal carries only the name. Without
    // one, the log ends after the headline.
    const auto project = session_.cache_manager().project();
    if (!project)
        return;
    for (const auto& file : project->files()) {
        print("");
        info("已经载入文件 - " + Console::escape(file->storage_path()));
        info("文件类型 - " + Console::escape(file->file_project_type()));
        info("文件编码 - " + Console::escape(file->encoding()));
        info("语言统计 - " + Console::escape(stats_text(file->language_stats())));
    }
}

} // namespace lirane::ui
