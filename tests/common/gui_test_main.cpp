#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    // Tests labelled x11 run against the X server of the test run; all others stay offscreen.
    if (!qEnvironmentVariableIsSet("ZARNIC_TEST_X11"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
