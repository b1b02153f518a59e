/*
 * Builds the apps page and its button directly and checks their texts, states and reactions to the
 * mouse. Language, application list and download handler are constructor arguments, so one test
 * can use the built-in list and another its own list with a handler that merely records ids. Rows
 * are found through object names and application identifiers, which the widgets must therefore
 * keep.
 */
#include "ui/orvel_apps/apps_button.h"
#include "ui/orvel_apps/apps_page.h"
#include "ui/orvel_apps/store_page.h"
#include "ui/settings_reset.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

TEST(AppsPage, RowsShowInstalledAndComingSoonInBothLanguages)
{
    test::resetSettings();
    struct Case {
        bool english;
        QString title, installed, soon;
    };
    // The language goes to the page as a flag; the settings stay French in both rounds.
    for (const Case &c : {Case{false, "Nos applications", "Installé", "Bientôt"},
                          Case{true, "Our apps", "Installed", "Coming soon"}}) {
        AppsPage page(QStringLiteral("lumetra"), c.english);
        EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("apps-title"))->text(), c.title);
        EXPECT_EQ(page.findChildren<QLabel *>(QStringLiteral("app-name")).size(), 8);
        QPushButton *own = page.actionOf(QStringLiteral("lumetra"));
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->text(), c.installed);
        EXPECT_FALSE(own->isEnabled());
        // With no store id, every application other than the page's own gets a disabled button
        // with the "soon" text.
        for (const OrvelApp &app : orvelApps()) {
            EXPECT_TRUE(app.storeId.isEmpty()) << "no product is published yet";
            if (app.identifier == QStringLiteral("lumetra"))
                continue;
            QPushButton *action = page.actionOf(app.identifier);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->text(), c.soon);
            EXPECT_FALSE(action->isEnabled());
        }
    }
}

TEST(AppsPage, DownloadOpensTheStoreAndLeavesThePageOpen)
{
    test::resetSettings();
    // The host has a store id too, yet must read as installed: being the host comes before having
    // an id. The probe has an id and is not the host, so it gets a download button.
    const std::vector<OrvelApp> apps{
        {"lumetra", "ORVEL LUMETRA", "ORVEL LUMETRA", "9LUMETRA", "fr", "en"}, // itself: installed all the same
        {"probe", "Sonde", "Probe", "9PROBE01", "Une sonde.", "A probe."},
        {"missing", "Absente", "Missing", "", "Sans icône.", "No icon."},
    };
    QStringList opened;
    AppsPage page(QStringLiteral("lumetra"), false, apps, [&](const QString &id) { opened << id; });
    page.show();
    EXPECT_EQ(page.actionOf(QStringLiteral("lumetra"))->text(), QStringLiteral("Installé"));
    QPushButton *download = page.findChild<QPushButton *>(QStringLiteral("download-probe"));
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->text(), QStringLiteral("Télécharger"));
    QTest::mouseClick(download, Qt::LeftButton);
    // The second click must record a second id, so the button stays usable after a download.
    QTest::mouseClick(download, Qt::LeftButton);
    EXPECT_EQ(opened, (QStringList{"9PROBE01", "9PROBE01"}));
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(storePageLink(QStringLiteral("9PROBE01")), QStringLiteral("ms-windows-store://pdp/?productid=9PROBE01"));

    QTest::mouseClick(page.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(page.isVisible());
}

TEST(AppsButton, HoverGrowsIt)
{
    test::resetSettings();
    AppsButton button(QStringLiteral("lumetra"), false);
    button.resize(216, 110);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    EXPECT_EQ(button.objectName(), QStringLiteral("apps-button"));
    // The enter event is sent by hand, so the result does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&button, &enter);
    // An exact comparison works because the growth is expected to settle on its end value; the
    // wait allows one second for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.growth() == 1.0; }, 1000));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.growth() == 0.0; }, 1000));
}

} // namespace
} // namespace lumetra
