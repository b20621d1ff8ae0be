// The entry point of the test programs that need a QApplication.

#include "tests/support/Files.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    // The tests must neither need nor touch the display, the session and the files of whoever runs them.
    const support::TempFolder home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(folder, home.Path().c_str());

    const QApplication application(argc, argv);
    QLocale::setDefault(QLocale::English);
    return RUN_ALL_TESTS();
}
