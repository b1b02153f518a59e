// The confirmations the file flows ask: the program's own card, without a title; Enter gives the
// default answer, Escape cancels, and the project save is a third answer where it is offered.

#include "ui/file_dialogs.h"
#include "ui/settings_reset.h"
#include "ui/widgets/card_dialog.h"
#include "ui/widgets/dialog_driver.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

struct KeyCase {
    const char *name;
    Qt::Key key;
    CloseAnswer expected;
};

TEST(ConfirmCard, EnterSaysYesEscapeCancelsAndTheCardHasNoTitle)
{
    // The button texts are compared in French below, so the language is fixed before any card is
    // built.
    resetSettings(QStringLiteral("fr"));
    QWidget page;
    page.resize(600, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const std::shared_ptr<FilePrompts> prompts = nativeFilePrompts();
    for (const KeyCase &k : {KeyCase{"Enter", Qt::Key_Return, CloseAnswer::close},
                             KeyCase{"keypad Enter", Qt::Key_Enter, CloseAnswer::close},
                             KeyCase{"Escape", Qt::Key_Escape, CloseAnswer::cancel}}) {
        QStringList buttons;
        // Starts as true so that the check after the call fails if the callback never gets to look
        // at the card.
        bool titled = true;
        // The handler has to be registered first: the prompt returns its answer only once the card
        // is closed, so the key must be sent from inside that call.
        whenShown<CardDialog>([&](CardDialog *card) {
            ASSERT_NE(card, nullptr);
            titled = !card->windowTitle().isEmpty();
            // A title could also be drawn inside the card, so a visible label in 20 pixel type
            // counts as one, even when the window title is empty.
            for (const QLabel *label : card->findChildren<QLabel *>())
                if (label->isVisible() && label->font().pixelSize() == 20)
                    titled = true;
            for (const QPushButton *button : card->findChildren<QPushButton *>())
                buttons << button->text();
            // The key goes where the window system sends it: the card's focused widget.
            QWidget *focus = card->focusWidget() ? card->focusWidget() : card;
            QTest::keyClick(focus, k.key, k.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        });
        EXPECT_EQ(prompts->confirmOrSaveProject(&page, QStringLiteral("Quitter quand même ?")), k.expected) << k.name;
        EXPECT_FALSE(titled) << k.name;
        // The whole list is compared, so a missing, extra or reordered button fails as well as a
        // changed text.
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Annuler"), QStringLiteral("Enregistrer le projet"),
                                        QStringLiteral("Oui")}))
            << k.name;
    }
    // The third answer has no key in the table above, so its button is found by its text and
    // clicked.
    whenShown<CardDialog>([](CardDialog *card) {
        ASSERT_NE(card, nullptr);
        for (QPushButton *button : card->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Enregistrer le projet"))
                button->click();
    });
    EXPECT_EQ(prompts->confirmOrSaveProject(&page, QStringLiteral("Quitter quand même ?")), CloseAnswer::saveProject);
    whenShown<CardDialog>([](CardDialog *card) {
        ASSERT_NE(card, nullptr);
        QTest::keyClick(card->focusWidget() ? card->focusWidget() : card, Qt::Key_Return);
    });
    // The plain question answers with a bool, and Enter must give true here just as it gives close
    // on the card with three answers.
    EXPECT_TRUE(prompts->confirm(&page, QStringLiteral("Quitter sans enregistrer ?")));
}

} // namespace
} // namespace lumetra::test
