#include <gtest/gtest.h>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "StateHome.h"

// Every test binary runs with a real application object, headless, and keeps
// its journals in a state folder of its own, never the user's.
int main(int argc, char** argv) {
#ifndef _WIN32
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
#else  // the Windows build carries Qt's windows platform alone; its windows stay hidden
    // The tests drive Qt's own file dialog, as on Linux: the system's is no
    // Qt widget to type into.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
    QTemporaryDir state;
    UseStateHome(state.path());
    QApplication app(argc, argv);
    // Settings, the program's and Qt's own (its file dialogs keep some), go to
    // a folder of the run, never into the home of whoever runs the tests.
    QTemporaryDir settingsHome;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settingsHome.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
