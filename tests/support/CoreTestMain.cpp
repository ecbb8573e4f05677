#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "StateHome.h"

// The engine's tests run without the list, the window or a display: a core
// application object, and journals kept in a state folder of the run's own.
int main(int argc, char** argv) {
    QTemporaryDir state;
    UseStateHome(state.path());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
