// Test entry point: a Qt application object (fonts, images and future continuations need one) and a
// private settings folder, so no test ever touches the user's preferences.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef LUMETRA_WIDGET_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsHome;
    qputenv("APPDATA", settingsHome.path().toUtf8());
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
