// Entry point of the interface test suites: GoogleTest inside a QApplication on the offscreen
// platform, so widget tests run without a display (also when ctest lists the tests).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

// Qt's offscreen platform keeps its screen objects until the process ends; the leak checker of
// the sanitizer build would report them (and fail even the listing of the tests). Full stacks
// let the suppression see the plugin's frames.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libqoffscreen.so\n";
}
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The tests never run an event loop, so Qt's own short animations (the fading clear
    // button of a line edit) never noticed that their widget went away and never deleted
    // themselves; the leak checker would count them. A few animation frames let them finish.
    QTest::qWait(40);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
