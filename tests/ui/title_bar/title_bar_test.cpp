/*
 * Drives a real TitleBar in a shown window with simulated clicks and keys, then reads back the
 * settings, tooltips, button texts and window state that result. The fixture resets the settings,
 * hands its window to the shared WindowService and builds the bar with callbacks that only count,
 * so each test starts from the same French, dark state. Language, accent and theme clicks are
 * checked through the Settings singleton, action clicks through the counters. The popup menu tests
 * depend on focus, pointer position and elapsed time, so they wait or skip where the platform
 * needs it.
 */
#include "settings/settings.h"
#include "ui/settings_reset.h"
#include "ui/title_bar/accent_swatches.h"
#include "ui/title_bar/chip.h"
#include "ui/title_bar/color_menu.h"
#include "ui/title_bar/drag_area.h"
#include "ui/title_bar/title_bar.h"
#include "ui/window/window_service.h"

#include <QFile>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// The bar is a child of the window, which deletes it. The counters are raised by the callbacks
// passed in SetUp, so they must live as long as the bar can be clicked.
class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // French and dark are the starting point the tests count on: the first tooltips are
        // French, and the first click on the mode chip must turn dark off.
        test::resetSettings(QStringLiteral("fr"), true);
        WindowService::instance().initialise(&window);
        // The empty undo callback is deliberate input: it leaves the undo chip disabled, which the
        // action and look tests rely on. With no save label given, the primary button shows its
        // default text in the current language.
        bar = new TitleBar({.title = QStringLiteral("photo.png"),
                            .onUndo = {},
                            .onRedo = [this] { ++redos; },
                            .onSave = [this] { ++saves; },
                            .onSettings = [this] { ++settingsOpened; },
                            .saveLabel = std::nullopt},
                           &window);
        window.resize(1300, 200);
        window.show();
        // A fatal failure in SetUp makes the test framework skip the test body, so no click is
        // sent to a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The window member is destroyed only after TearDown, so the singleton lets go of it while it
    // is still alive.
    void TearDown() override { WindowService::instance().initialise(nullptr); }

    QWidget window;
    TitleBar *bar = nullptr;
    int redos = 0, saves = 0, settingsOpened = 0;
};

TEST_F(TitleBarTest, LanguageChipsSwitchAndSaveEvenWhenUnchanged)
{
    EXPECT_TRUE(bar->frenchChip()->isSelected());
    EXPECT_FALSE(bar->englishChip()->isSelected());
    EXPECT_EQ(bar->settingsChip()->toolTip(), QStringLiteral("Réglages"));

    // One click must do three things: store the language, move the selection from one chip to the
    // other, and retranslate texts already on display without rebuilding the bar.
    QTest::mouseClick(bar->englishChip(), Qt::LeftButton);
    EXPECT_EQ(Settings::instance().lang, QStringLiteral("en"));
    EXPECT_TRUE(bar->englishChip()->isSelected());
    EXPECT_FALSE(bar->frenchChip()->isSelected());
    EXPECT_EQ(bar->settingsChip()->toolTip(), QStringLiteral("Settings"));
    EXPECT_EQ(bar->primaryButton()->text(), QStringLiteral("Save"));
    EXPECT_EQ(bar->frenchChip()->toolTip(), QStringLiteral("Français")); // the same in both languages

    // The current language again: nothing changes, but the file is written.
    const QString file = Settings::instance().file();
    // With the file removed first, finding it again proves a write after this point. The wait
    // below allows that write to come later than the click itself.
    QFile::remove(file);
    QTest::mouseClick(bar->englishChip(), Qt::LeftButton);
    EXPECT_EQ(Settings::instance().lang, QStringLiteral("en"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file); }));
}

TEST_F(TitleBarTest, ColourChipOpensAndClosesTheMenuWhoseSwatchesSetTheAccent)
{
    EXPECT_EQ(bar->colorChip()->toolTip(), QStringLiteral("Couleur du logiciel"));
    QTest::mouseClick(bar->colorChip(), Qt::LeftButton);
    ASSERT_TRUE(bar->colorMenu()->isVisible());

    AccentSwatches *swatches = bar->colorMenu()->swatches();
    EXPECT_EQ(swatches->width(), 200);
    // The swatches share one widget, so the click has to carry a position: the centre of the
    // rectangle at index 3 picks red.
    QTest::mouseClick(swatches, Qt::LeftButton, {}, swatches->swatchRect(3).center()); // red
    EXPECT_EQ(Settings::instance().accent, QStringLiteral("red"));

    // The same chip closes the menu when it is open. Picking a colour does not have to close it
    // for this check to hold.
    QTest::mouseClick(bar->colorChip(), Qt::LeftButton);
    EXPECT_FALSE(bar->colorMenu()->isVisible());
}

TEST_F(TitleBarTest, EscapeClosesTheColourMenuBeforeAnyPageShortcut)
{
    // A page beside the bar, holding the focus and an Escape of its own, as the editor does.
    auto *page = new QWidget(&window);
    page->setFocusPolicy(Qt::StrongFocus);
    page->show();
    int pageEscapes = 0;
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), page);
    // With this context the shortcut fires only while the page or one of its children has the
    // focus, which is why the test waits for the focus before it goes on.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, [&] { ++pageEscapes; });
    window.activateWindow();
    page->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->hasFocus(); }, 2000));

    bar->colorMenu()->toggle();
    ASSERT_TRUE(bar->colorMenu()->isVisible());
    // The key goes to the open menu. It must close the menu and stop there, so the page's counter
    // stays at 0.
    QTest::keyClick(bar->colorMenu(), Qt::Key_Escape);
    EXPECT_FALSE(bar->colorMenu()->isVisible());
    EXPECT_EQ(pageEscapes, 0);
    QTest::keyClick(page, Qt::Key_Escape); // closed: the page has its key again
    EXPECT_EQ(pageEscapes, 1);
}

TEST_F(TitleBarTest, ClickOnTheChipThatClosedThePopupDoesNotReopenIt)
{
    // The guard under test: a toggle that comes right after the menu was hidden, with the pointer
    // over the chip, counts as the click that closed it and must not open it again.
    ColorMenu *menu = bar->colorMenu();
    menu->toggle();
    ASSERT_TRUE(menu->isVisible());
    // The popup closes itself on the press outside it, then the click reaches the chip.
    QCursor::setPos(bar->colorChip()->mapToGlobal(bar->colorChip()->rect().center()));
    // Some platforms ignore a request to move the pointer. The position is read back, and the test
    // is skipped rather than failed when the pointer is not over the chip.
    if (!bar->colorChip()->rect().contains(bar->colorChip()->mapFromGlobal(QCursor::pos())))
        GTEST_SKIP() << "this platform cannot place the pointer";
    // hide() plays the popup closing on the press, and the toggle() right after it plays the click
    // reaching the chip.
    menu->hide();
    menu->toggle();
    EXPECT_FALSE(menu->isVisible());
    // After 300 ms the earlier closing no longer counts, so the next toggle is a fresh request and
    // opens the menu.
    QTest::qWait(300);
    menu->toggle();
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(TitleBarTest, ModeChipFlipsTheThemeAndItsTooltip)
{
    // The tooltip names the mode a click would switch to, not the current one: light is offered
    // while dark is on, and the reverse after the click.
    EXPECT_EQ(bar->modeChip()->toolTip(), QStringLiteral("Mode clair"));
    QTest::mouseClick(bar->modeChip(), Qt::LeftButton);
    EXPECT_FALSE(Settings::instance().dark);
    EXPECT_EQ(bar->modeChip()->toolTip(), QStringLiteral("Mode sombre"));
    QTest::mouseClick(bar->modeChip(), Qt::LeftButton);
    EXPECT_TRUE(Settings::instance().dark);
}

TEST_F(TitleBarTest, ActionChipsAndPrimaryButton)
{
    QTest::mouseClick(bar->settingsChip(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1);
    QTest::mouseClick(bar->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(bar->primaryButton()->text(), QStringLiteral("Enregistrer"));
    EXPECT_EQ(bar->primaryButton()->toolTip(), QStringLiteral("Enregistrer (Ctrl+S)"));
    EXPECT_EQ(bar->undoChip()->toolTip(), QStringLiteral("Annuler (Ctrl+Z)"));

    // No undo callback: the chip is disabled and ignores the pointer.
    EXPECT_FALSE(bar->undoChip()->isEnabled());
    EXPECT_EQ(bar->undoChip()->cursor().shape(), Qt::ArrowCursor);
    // This click must have no effect: the undo callback is still empty, so there is nothing to
    // call.
    QTest::mouseClick(bar->undoChip(), Qt::LeftButton);
    EXPECT_TRUE(bar->redoChip()->isEnabled());
    EXPECT_EQ(bar->redoChip()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(bar->redoChip(), Qt::LeftButton);
    EXPECT_EQ(redos, 1);

    int undos = 0;
    // Setting a callback later must also enable the chip, since a disabled one would swallow the
    // click and leave the count at 0.
    bar->setUndo([&] { ++undos; });
    QTest::mouseClick(bar->undoChip(), Qt::LeftButton);
    EXPECT_EQ(undos, 1);

    // A label set by the caller replaces the translated default checked above.
    bar->setSaveLabel(QStringLiteral("Modifier"));
    EXPECT_EQ(bar->primaryButton()->text(), QStringLiteral("Modifier"));
}

TEST_F(TitleBarTest, ChipLooks)
{
    Chip *chip = bar->settingsChip();
    EXPECT_EQ(chip->targetBackground().alpha(), 0);
    // The event is built by hand and sent directly, so the hover look does not depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(chip, &enter);
    // 18 % of 255 is 45.9, rounded to 46.
    EXPECT_EQ(chip->targetBackground(), QColor(255, 255, 255, 46)); // white at 18 %
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chip, &leave);
    EXPECT_EQ(chip->targetBackground().alpha(), 0);
    // French is the selected chip because of the fixture's language. 22 % of 255 is 56.1, rounded
    // to 56, so a selected chip is a little brighter than a hovered one.
    EXPECT_EQ(bar->frenchChip()->targetBackground(), QColor(255, 255, 255, 56)); // selected: white at 22 %

    // A disabled chip takes no hover look.
    QApplication::sendEvent(bar->undoChip(), &enter);
    EXPECT_EQ(bar->undoChip()->targetBackground().alpha(), 0);
}

TEST_F(TitleBarTest, DoubleClickOnTheTitleMaximisesAndRestores)
{
    EXPECT_EQ(bar->dragArea()->title(), QStringLiteral("photo.png"));
    // The same gesture works both ways: the first double click maximises the window, the second
    // restores it.
    QTest::mouseDClick(bar->dragArea(), Qt::LeftButton);
    EXPECT_TRUE(window.isMaximized());
    QTest::mouseDClick(bar->dragArea(), Qt::LeftButton);
    EXPECT_FALSE(window.isMaximized());
}

} // namespace
} // namespace lumetra
