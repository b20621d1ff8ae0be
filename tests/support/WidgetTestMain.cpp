// The entry point of the test programs that need a QApplication.

#include "tests/support/Environment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    // The tests must neither need nor touch the display, the session and the files of whoever runs them.
    const support::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

    const QApplication application(argc, argv);
    QLocale::setDefault(QLocale::English);
    return RUN_ALL_TESTS();
}
