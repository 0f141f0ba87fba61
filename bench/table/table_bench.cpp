// Opens a file of generated items (100,000 unless an item count is given) in the file table on
// the offscreen platform, with the light theme's style sheet, and scrolls it from top to bottom
// a page at a time, then jumps to scattered places as a dragged scroll-bar thumb would. Prints
// the time to the first paint and the frame times; the targets are a first paint under 300 ms
// and no frame over 50 ms. The text view of the same rows is measured the same way.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "Base/ApplicationFolder.h"
#include "ModuleFolders/Cache/CacheManager.h"
#include "UserInterface/Table/BasicTablePage.h"
#include "UserInterface/Table/FileTableView.h"
#include "UserInterface/Table/TextViewPage.h"
#include "UserInterface/Widget/Theme.h"

using namespace lirane;
using namespace lirane::ui;

namespace {

constexpr const char* FILE_PATH = "game/data/Map001.json";

// Counts the paints of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Texts of the shapes a game or a book gives: mostly short lines, some paragraphs, a few with
// line breaks; translations for most items, polished texts for some, a few flagged.
std::vector<CacheItemPtr> generate_items(int count) {
    std::mt19937 random(20240613);
    const std::u32string kana = U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ"
                                U"むめもやゆよらりるれろわをん、。「」";
    const std::string latin = "the quick brown fox jumps over a lazy dog and reads on ";
    const auto japanese = [&](int length) {
        std::u32string text;
        for (int i = 0; i < length; ++i) {
            text += kana[random() % kana.size()];
            if (i % 40 == 39 && random() % 3 == 0) {
                text += U'\n';
            }
        }
        std::string utf8;
        for (const char32_t c : text) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return utf8;
    };
    const auto english = [&](int length) {
        std::string text;
        while (static_cast<int>(text.size()) < length) {
            text += latin.substr(random() % 20, 12);
        }
        return text;
    };
    std::vector<CacheItemPtr> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int shape = static_cast<int>(random() % 100);
        const int length = shape < 70   ? 4 + static_cast<int>(random() % 30)
                           : shape < 95 ? 40 + static_cast<int>(random() % 160)
                                        : 300 + static_cast<int>(random() % 500);
        auto item = std::make_shared<CacheItem>(i + 1, japanese(length));
        if (random() % 10 < 7) {
            item->set_translated_text(english(length * 2));
            item->set_translation_status(TranslationStatus::TRANSLATED);
        }
        if (random() % 10 < 2) {
            item->set_polished_text(english(length * 2));
            item->set_translation_status(TranslationStatus::POLISHED);
        }
        if (random() % 20 == 0) {
            item->set_extra("language_mismatch_translation", true);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// CPU time of this thread: on a machine shared with other work, wall-clock frames also count
// the time the scheduler gave to others.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Durations {
    std::vector<double> ms;
    void print(const char* clock) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
        std::printf("    %s: mean %.2f ms, p99 %.2f ms, worst %.2f ms\n", clock, mean,
                    sorted[sorted.size() * 99 / 100], sorted.back());
    }
    double worst() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
};

struct FrameTimes {
    Durations wall;
    Durations cpu;
    void print(const char* what) const {
        if (wall.ms.empty()) {
            return;
        }
        std::printf("%s: %zu frames\n", what, wall.ms.size());
        wall.print("wall clock");
        cpu.print("thread CPU");
    }
};

// One frame: the scroll, whatever it queues (row measuring, layout) and the paint.
void frame(FrameTimes& times, QWidget* viewport, PaintCounter& counter,
           const std::function<void()>& scroll) {
    QElapsedTimer timer;
    timer.start();
    const double cpu_start = thread_cpu_ms();
    const int paints = counter.paints;
    scroll();
    QCoreApplication::processEvents();
    if (counter.paints == paints) {
        viewport->repaint();
    }
    times.cpu.ms.push_back(thread_cpu_ms() - cpu_start);
    times.wall.ms.push_back(timer.nsecsElapsed() / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    enter_application_folder();
    theme_manager().set_theme(Theme::LIGHT);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;

    CacheManager cache;
    auto file = std::make_shared<CacheFile>(FILE_PATH);
    for (auto& item : generate_items(count)) {
        file->add_item(std::move(item));
    }
    auto project = std::make_shared<CacheProject>();
    project->add_file(file);
    cache.load_from_project(project);
    const auto items = file->items();

    // Opening: the page is built, shown and painted once.
    QElapsedTimer timer;
    timer.start();
    const double open_cpu_start = thread_cpu_ms();
    BasicTablePage page(qs(FILE_PATH), items, cache);
    page.resize(1280, 800);
    PaintCounter counter;
    QWidget* viewport = page.table_view()->viewport();
    viewport->installEventFilter(&counter);
    page.show();
    while (counter.paints == 0 && timer.elapsed() < 10000) {
        QCoreApplication::processEvents();
    }
    const double first_paint = timer.nsecsElapsed() / 1e6;
    const double first_paint_cpu = thread_cpu_ms() - open_cpu_start;
    QCoreApplication::processEvents();

    FileTableView* view = page.table_view();
    QScrollBar* bar = view->verticalScrollBar();
    FrameTimes paging;
    while (bar->value() < bar->maximum()) {
        frame(paging, viewport, counter, [bar] { bar->setValue(bar->value() + bar->pageStep()); });
    }

    FrameTimes jumps;
    std::mt19937 random(7);
    for (int jump = 0; jump < 200; ++jump) {
        frame(jumps, viewport, counter, [bar, &random] {
            bar->setValue(static_cast<int>(random() % (static_cast<unsigned>(bar->maximum()) + 1)));
        });
    }

    // The text view of the same rows: opening it, paging through its first cards and jumping.
    timer.restart();
    auto rows = page.text_view_rows();
    const double rows_collected = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const double view_cpu_start = thread_cpu_ms();
    TextViewPage text_view(std::move(rows));
    text_view.resize(1280, 800);
    QWidget* cards = text_view.card_view()->viewport();
    PaintCounter card_counter;
    cards->installEventFilter(&card_counter);
    text_view.show();
    while (card_counter.paints == 0 && timer.elapsed() < 10000) {
        QCoreApplication::processEvents();
    }
    const double view_paint = timer.nsecsElapsed() / 1e6;
    const double view_paint_cpu = thread_cpu_ms() - view_cpu_start;
    QScrollBar* card_bar = text_view.card_view()->verticalScrollBar();
    FrameTimes card_frames;
    for (int step = 0; step < 2000 && card_bar->value() < card_bar->maximum(); ++step) {
        frame(card_frames, cards, card_counter,
              [card_bar] { card_bar->setValue(card_bar->value() + card_bar->pageStep()); });
    }
    for (int jump = 0; jump < 200; ++jump) {
        frame(card_frames, cards, card_counter, [card_bar, &random] {
            card_bar->setValue(
                static_cast<int>(random() % (static_cast<unsigned>(card_bar->maximum()) + 1)));
        });
    }

    std::printf("table_bench: %d items, window 1280x800, light theme\n", count);
    std::printf("first paint: %.1f ms wall clock, %.1f ms thread CPU (target < 300 ms)\n",
                first_paint, first_paint_cpu);
    paging.print("scrolling top to bottom a page at a time");
    jumps.print("jumps to random places");
    std::printf("text view: rows collected from the table in %.1f ms; first paint %.1f ms wall "
                "clock, %.1f ms thread CPU\n",
                rows_collected, view_paint, view_paint_cpu);
    card_frames.print("text view, 2000 pages down and 200 jumps");
    std::printf("worst table frame: %.2f ms wall clock, %.2f ms thread CPU (target <= 50 ms)\n",
                std::max(paging.wall.worst(), jumps.wall.worst()),
                std::max(paging.cpu.worst(), jumps.cpu.worst()));
    return 0;
}
