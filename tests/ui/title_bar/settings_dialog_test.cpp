/*
 * Drives the settings dialog with the mouse and checks both directions: its controls write to the
 * shared Settings at once, without waiting for OK, and a change in Settings updates the dialog
 * while it is open. The last test covers the blocking way of showing it.
 */
#include "settings/settings.h"
#include "ui/title_bar/settings_actions.h"
#include "ui/settings_reset.h"
#include "ui/title_bar/settings_dialog.h"
#include "ui/title_bar/swatch_grid.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

TEST(SettingsDialog, ChangesLanguageAndColourAndFollowsTheSettings)
{
    test::resetSettings(QStringLiteral("fr"), true);
    SettingsDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Langue et couleur"));
    // A card: no window frame, its title inside.
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Langue et couleur"));
    EXPECT_TRUE(dialog.frenchButton()->isChecked());

    QTest::mouseClick(dialog.englishButton(), Qt::LeftButton);
    EXPECT_EQ(Settings::instance().lang, QStringLiteral("en"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Language and color"));
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Language and color"));
    EXPECT_TRUE(dialog.englishButton()->isChecked());
    EXPECT_FALSE(dialog.frenchButton()->isChecked());

    SwatchGrid *swatches = dialog.swatches();
    EXPECT_EQ(swatches->swatchRect(0).size(), QSize(38, 38));
    // The grid is one widget that draws its swatches, so a click must carry a position; swatch 9
    // is caramel.
    QTest::mouseClick(swatches, Qt::LeftButton, {}, swatches->swatchRect(9).center());
    EXPECT_EQ(Settings::instance().accent, QStringLiteral("caramel"));
    // Between swatches nothing happens.
    QTest::mouseClick(swatches, Qt::LeftButton, {}, swatches->swatchRect(0).topRight() + QPoint(5, 0));
    // The click landed 5 pixels past the right edge of swatch 0, in the gap, so the earlier choice
    // remains.
    EXPECT_EQ(Settings::instance().accent, QStringLiteral("caramel"));

    // A change made elsewhere shows in the open dialog.
    setLanguage(QStringLiteral("fr"));
    EXPECT_TRUE(dialog.frenchButton()->isChecked());

    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(SettingsDialog, ShowModalReturnsWhenClosed)
{
    test::resetSettings();
    QWidget parent;
    bool sawDialog = false;
    // Queued before showModal because that call blocks. The zero timer fires inside the dialog's
    // own event loop, finds the dialog as the active modal widget and presses OK, which lets
    // showModal return.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
        sawDialog = dialog != nullptr;
        if (dialog)
            dialog->okButton()->click();
    });
    SettingsDialog::showModal(&parent);
    // Tells a dialog that was shown and closed from a call that returned without showing one.
    EXPECT_TRUE(sawDialog);
}

} // namespace
} // namespace lumetra
