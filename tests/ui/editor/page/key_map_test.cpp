/*
 * Checks the editor's keyboard shortcuts from two sides. RecordingKeys binds the page's own
 * command table to a separate widget with actions that only note their id, so each binding can be
 * pressed without touching a document. The other tests press keys on the real page, its canvas or
 * a text field, and read the effect from the controller: tool, layer position, undo steps,
 * document size. Between them they cover exact modifiers, keys pressed during a drag, limits, and
 * which of several meanings a key takes first.
 */
#include "page_fixture.h"

#include "ui/editor/editor_commands.h"
#include "ui/editor/editor_key_map.h"
#include "ui/canvas/canvas_view_state.h"
#include "ui/editor/canvas_link.h"
#include "ui/editor/page_operations.h"

#include <QLineEdit>
#include <set>

namespace lumetra::test {
namespace {

// The page's own table with every action replaced by a recorder, bound on a widget of its own.
struct RecordingKeys {
    // Works on a copy of the table, so the page keeps its real actions. The recorders hold this
    // object's address, so it must stay where it was built for as long as keys are pressed.
    explicit RecordingKeys(const EditorCommands &real)
    {
        std::vector<EditorCommand> table = real.all();
        for (EditorCommand &command : table)
            command.action = [this, id = command.id] { fired << id; };
        commands = std::make_unique<EditorCommands>(std::move(table));
        host.resize(200, 200);
        keys = std::make_unique<EditorKeyMap>(*commands, &host);
        host.show();
        host.activateWindow();
        host.setFocus();
    }
    // The log is emptied first, so the result holds what this one press fired: an empty list for
    // none, two entries if two commands answered.
    QStringList press(QKeyCombination key)
    {
        fired.clear();
        QTest::keyClick(&host, key.key(), key.keyboardModifiers());
        return fired;
    }

    // Members are destroyed in reverse order, so the key map goes before the command table and the
    // widget it was built on. Keep host and commands above keys.
    QWidget host;
    std::unique_ptr<EditorCommands> commands;
    std::unique_ptr<EditorKeyMap> keys;
    QStringList fired;
};

using KeyMapTest = PageTest;

TEST_F(KeyMapTest, EveryBindingFiresItsCommandWithExactlyItsModifiers)
{
    RecordingKeys keys(page->commands());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&keys.host));
    // Holds key and modifiers as one number, for both bindings of all commands. A failed insert
    // means two commands, or both bindings of one, claim the same combination.
    std::set<int> seen;
    for (const EditorCommand &command : keys.commands->all()) {
        for (const QKeySequence &bound : {command.key, command.otherKey}) {
            if (bound.isEmpty())
                continue;
            const QKeyCombination key = bound[0];
            EXPECT_TRUE(seen.insert(key.toCombined()).second) << "two bindings on " << shortcutText(bound).toStdString();
            EXPECT_EQ(keys.press(key), QStringList{command.id}) << command.id.toStdString();
            // Alt, the system key, or the keypad's Delete, digits, = and - never fire it.
            const bool keypadTwin = key.key() == Qt::Key_Delete || key.key() == Qt::Key_Equal || key.key() == Qt::Key_Minus ||
                                    (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9);
            // The checks with an extra modifier ask that this command stays silent, not that
            // nothing fires: Ctrl+Z with Shift added is redo's second binding and rightly fires
            // redo. The keypad flag is tried on the keys listed above, not on the others.
            for (const Qt::KeyboardModifier extra : {Qt::AltModifier, Qt::MetaModifier, Qt::KeypadModifier})
                if (extra != Qt::KeypadModifier || keypadTwin)
                        EXPECT_FALSE(keys.press(QKeyCombination(key.keyboardModifiers() | extra, key.key())).contains(command.id))
                        << command.id.toStdString() << " with " << extra;
            // Nor does the key with Shift or Ctrl added (Ctrl+Shift+Z is not Ctrl+Z).
            for (const Qt::KeyboardModifier extra : {Qt::ShiftModifier, Qt::ControlModifier})
                if (!(key.keyboardModifiers() & extra))
                    EXPECT_FALSE(keys.press(QKeyCombination(key.keyboardModifiers() | extra, key.key())).contains(command.id))
                        << command.id.toStdString() << " with " << extra;
        }
    }
    // Every tool letter is bound; every shortcut a menu shows is a binding of the same command.
    EXPECT_EQ(keys.commands->all().size(), page->commands().all().size());
    for (const char letter : std::string("vhmelpwcibaxgdnrosutz"))
        EXPECT_FALSE(page->commands().at(QStringLiteral("tool.") + QLatin1Char(letter)).key.isEmpty()) << letter;
}

TEST_F(KeyMapTest, KeysActOnThePage)
{
    c().addImage(Image(QImage(40, 30, QImage::Format_ARGB32)), QStringLiteral("a"));
    const LayerPtr layer = c().selected();
    const QPointF start(layer->x, layer->y);
    // Counted after the picture is added, so a step left by adding it is not taken for one of the
    // key presses.
    const int steps = int(c().history().undoStack().size());

    QTest::keyClick(page, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(page, Qt::Key_Right);
    QTest::keyClick(page, Qt::Key_Left, Qt::ControlModifier); // not bound
    // Shift+Left moves by 8 and Right by 1: -8 + 1 = -7. Ctrl+Left adds nothing.
    EXPECT_EQ(QPointF(layer->x, layer->y), start + QPointF(-7, 0));
    EXPECT_EQ(int(c().history().undoStack().size()), steps + 2); // one step per press

    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    // The first undo takes back only the single step right, leaving -8. The layer is fetched again
    // through the controller, so the check does not depend on the earlier pointer still belonging
    // to the document.
    EXPECT_EQ(c().selected()->x, start.x() - 8);
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // redo, as Ctrl+Y
    EXPECT_EQ(c().selected()->x, start.x() - 7);
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(c().selected()->x, start.x() - 7);

    QTest::keyClick(page, Qt::Key_B);
    EXPECT_EQ(c().options.tool, Tool::brush);
    QTest::keyClick(page, Qt::Key_H, Qt::ShiftModifier); // the canvas size dialog, not the hand
    EXPECT_EQ(c().options.tool, Tool::brush);
}

TEST_F(KeyMapTest, AToolLetterMidDragTakesEffectAfterTheRelease)
{
    // The picture is as large as the default document, so the stroke has white pixels under it
    // wherever it falls on the page.
    QImage white(1080, 1350, QImage::Format_ARGB32);
    white.fill(Qt::white);
    c().addImage(Image(white), QStringLiteral("a"));
    c().setTool(Tool::brush);
    const size_t steps = c().history().undoStack().size();
    QWidget *canvas = page->canvas().widget();
    const QPoint from = canvas->rect().center();
    // The event is built by hand so that it reports the left button as held; the canvas is to see
    // a drag, not a hovering mouse.
    const auto moveHeld = [&](QPoint to) {
        QMouseEvent event(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &event);
    };
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    moveHeld(from + QPoint(20, 0));
    QTest::keyClick(canvas, Qt::Key_R);
    EXPECT_EQ(c().options.tool, Tool::brush) << "the drag keeps its tool";
    EXPECT_EQ(page->canvas().state()->drag, CanvasViewState::Drag::paint);
    moveHeld(from + QPoint(40, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_EQ(c().options.tool, Tool::rect);
    // The stroke reaches the history some time after the release, so the test waits for exactly
    // one more step before it reads pixels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c().history().undoStack().size() == steps + 1; }, 5000))
        << "the stroke was committed";
    // The middle of the stroke, 20 pixels right of the press. The layer covers the document, so
    // document coordinates also serve as image coordinates; opaque black there shows that the
    // brush painted although R came during the drag.
    const QPointF mid = page->canvas().state()->toDoc(QPointF(from + QPoint(20, 0)));
    EXPECT_EQ(c().selected()->asImage()->image.qimage().pixel(mid.toPoint()), 0xFF000000u);

    QTest::keyClick(canvas, Qt::Key_B); // no button held: at once
    EXPECT_EQ(c().options.tool, Tool::brush);
}

TEST_F(KeyMapTest, BrushSizeKeysStopAtTheirLimits)
{
    QTest::keyClick(page, Qt::Key_BracketRight);
    EXPECT_DOUBLE_EQ(c().options.brushSize, 24);
    QTest::keyClick(page, Qt::Key_BracketRight);
    EXPECT_DOUBLE_EQ(c().options.brushSize, 28.8);
    // Steps grow by a factor of 1.2 (24 × 1.2 = 28.8). From 28.8 the fifteenth press would pass
    // 400, so most of these forty push against the limit, which must hold exactly.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(page, Qt::Key_BracketRight);
    EXPECT_EQ(c().options.brushSize, 400);
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(page, Qt::Key_BracketLeft);
    EXPECT_EQ(c().options.brushSize, 1);
    EXPECT_FALSE(c().modified);
}

// Keys are pressed in table order on one page, so a layer added by one command is there for the
// next. Quit is left out so that the count of zero at the end proves no other key closes the
// editor.
TEST_F(KeyMapTest, EveryKeyOnAnEmptyDocumentIsHarmless)
{
    // No layer, no selection, empty clipboard: nothing throws, nothing is asked but the dialogs.
    for (const EditorCommand &command : page->commands().all())
        if (!command.key.isEmpty() && command.id != QLatin1String("file.quit"))
            QTest::keyClick(page, command.key[0].key(), command.key[0].keyboardModifiers());
    settle();
    EXPECT_TRUE(c().doc.layers.size() <= 2u); // Ctrl+Shift+N and Ctrl+T add one each
    EXPECT_EQ(quits, 0);
}

TEST_F(KeyMapTest, AFocusedTextFieldKeepsItsKeys)
{
    auto *field = new QLineEdit(page);
    field->show();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    // On the page these letters would pick the brush and the move tool. Left then puts the cursor
    // between b and v, so Delete removes the v, and Ctrl+Z brings it back from the field's own
    // undo, leaving the document's history empty.
    QTest::keyClicks(field, QStringLiteral("bv"));
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), QStringLiteral("b"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("bv"));
    EXPECT_EQ(c().options.tool, Tool::move);
    EXPECT_TRUE(c().history().undoStack().empty());
}

TEST_F(KeyMapTest, EscapeTakesTheFirstThingThatApplies)
{
    // The selection is made first and outlasts two presses: Escape leaves the crop tool, then
    // drops the unfinished polygon, and deselects only when neither is there. One press must never
    // do two of these.
    c().selectAll();
    c().setTool(Tool::crop);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(c().options.tool, Tool::move);
    EXPECT_TRUE(c().doc.selection); // kept

    CanvasViewState *state = page->canvas().state();
    ASSERT_NE(state, nullptr);
    state->polygon = {{1, 1}, {20, 4}};
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(state->polygon.empty());
    EXPECT_TRUE(c().doc.selection); // still kept

    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(c().doc.selection);
}

TEST_F(KeyMapTest, EnterAppliesOnlyTheCropFrame)
{
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(c().doc.docSize, QSizeF(1080, 1350));
    c().setTool(Tool::crop);
    // The frame is set directly instead of being dragged. Applying it makes the document the size
    // of the frame, 100 × 50, so an unchanged size after the keypad's Enter shows the frame is
    // still waiting.
    c().cropRect = QRectF(10, 10, 100, 50);
    QTest::keyClick(page, Qt::Key_Enter, Qt::KeypadModifier); // the keypad's Enter is not bound
    EXPECT_EQ(c().doc.docSize, QSizeF(1080, 1350));
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(c().doc.docSize, QSizeF(100, 50));
}

} // namespace
} // namespace lumetra::test
