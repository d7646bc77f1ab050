#include <gtest/gtest.h>

#ifdef XELT_TEST_WIDGETS
#include <QApplication>

#include "platform/application.h"
using Application = QApplication;
#else
#include <QGuiApplication>
using Application = QGuiApplication;
#endif

// Painting needs an application object, widgets a widget one; the tests run on the offscreen
// platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef XELT_TEST_WIDGETS
    // The window's tests start at the scale the program would start at.
    if (!TApplication::settleScaleFactor().isEmpty()) return 1;
#endif
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
