/*
 * Checks the state that EditorController keeps: document, selection, tool options, identifiers,
 * history and the flags busy and modified. A change is recorded by a checkpoint first, then the
 * edit, then a notification. The asynchronous tests hand editPixels a callable that returns a
 * future, often from a promise the test fulfils itself, so they can look at the controller while
 * the work is pending. Storing such a late result needs this thread's event loop, which
 * test::finish runs.
 */
#include "controller/editor_controller.h"
#include "controller_fixtures.h"

#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

// Has the same signature as the fixtures' solid. This file therefore calls the fixtures by test::
// and does not import that namespace, which would make plain calls to solid ambiguous.
Image solid(int w, int h, QColor color)
{
    QImage pixels = Image::newPixels(w, h);
    pixels.fill(color);
    return Image(pixels);
}

// A recorded change: checkpoint, then move the selected layer one step.
void recordedMove(EditorController &c)
{
    // The checkpoint saves the state before the move; taken after it, undo would bring back the
    // moved layer.
    c.checkpoint(steps::layerMoved());
    c.selected()->x += 1;
    c.notify();
}

} // namespace

TEST(EditorController, StartsWithTheDocumentedState)
{
    EditorController c;
    EXPECT_EQ(c.doc.docSize, QSizeF(1080, 1350));
    EXPECT_EQ(c.doc.background, 0xFFFFFFFFu);
    EXPECT_TRUE(c.doc.layers.empty());
    EXPECT_EQ(c.options.tool, Tool::move);
    EXPECT_EQ(c.options.primary, 0xFF000000u);
    EXPECT_EQ(c.options.secondary, 0xFFFFFFFFu);
    EXPECT_EQ(c.options.brushSize, 20);
    EXPECT_EQ(c.options.tolerance, 0.12);
    EXPECT_TRUE(c.options.strokeShapes);
    EXPECT_FALSE(c.options.fillShapes);
    EXPECT_EQ(c.nextId, 1);
    EXPECT_FALSE(c.canUndo());
    EXPECT_FALSE(c.modified);
    EXPECT_EQ(c.selected(), nullptr);
}

TEST(EditorController, SelectionToolsAreExactlyFive)
{
    int count = 0;
    // Goes through the whole enumeration, so a tool wrongly added to the selection tools is
    // noticed. The last check of this test ties kToolCount to the final tool, without which the
    // loop could stop short.
    for (int i = 0; i < kToolCount; ++i)
        count += isSelectionTool(Tool(i));
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(isSelectionTool(Tool::wand));
    EXPECT_FALSE(isSelectionTool(Tool::crop));
    EXPECT_EQ(int(Tool::zoom), kToolCount - 1);
}

TEST(EditorController, OpenImageMakesATransparentDocumentOfOneLayer)
{
    EditorController c;
    c.checkpoint(steps::layerMoved()); // a recorded step that opening must drop
    // Opening does not restart the numbering: the new layer takes the next free identifier.
    const int idBefore = c.nextId;
    QSignalSpy spy(&c, &EditorController::changed);
    c.openImage(solid(640, 480, Qt::blue), QStringLiteral("photo"), QStringLiteral("/pics/photo.jpg"));
    // One notification for the whole opening, though document, path and history all change.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(c.doc.docSize, QSizeF(640, 480));
    EXPECT_FALSE(c.doc.background.has_value());
    ASSERT_EQ(c.doc.layers.size(), 1u);
    const LayerPtr layer = c.selected();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->id, idBefore);
    EXPECT_EQ(layer->name, QStringLiteral("photo"));
    EXPECT_EQ(QPointF(layer->x, layer->y), QPointF(320, 240));
    EXPECT_EQ(c.path, QStringLiteral("/pics/photo.jpg"));
    EXPECT_FALSE(c.canUndo());
    EXPECT_FALSE(c.modified);
    EXPECT_EQ(c.nextId, idBefore + 1);
}

TEST(EditorController, HistoryKeepsTheLastFortySteps)
{
    EditorController c;
    c.openImage(solid(4, 4, Qt::red), QStringLiteral("a"), QString());
    // One more than the history holds, so the oldest step is dropped. The layer starts at x = 2,
    // the centre of a 4 × 4 picture, and ends at 43; forty undos lead back to 3.
    for (int i = 0; i < 41; ++i)
        recordedMove(c);
    EXPECT_EQ(c.history().undoStack().size(), 40u);
    for (int i = 0; i < 40; ++i)
        c.undo();
    EXPECT_FALSE(c.canUndo());
    EXPECT_EQ(c.selected()->x, 2 + 1); // the state after the first change, not the initial one
    c.undo();                          // ignored
    EXPECT_EQ(c.selected()->x, 3);
}

TEST(EditorController, UndoRedoRestoreSelectionAndIdentifiers)
{
    EditorController c;
    c.openImage(solid(4, 4, Qt::red), QStringLiteral("a"), QString());
    c.checkpoint(steps::layerMoved());
    c.doc.layers.push_back(std::make_shared<TextLayer>(c.takeId(), QStringLiteral("t"), QStringLiteral("hi")));
    c.doc.selectedId = c.doc.layers.back()->id;
    QPainterPath sel;
    sel.addRect(1, 1, 2, 2);
    c.doc.selection = sel;
    c.notify(Change::document); // as a screen does after writing into the document: measures the text
    // Taken once the text is measured, so that redo is compared with the complete state, layout
    // included.
    const Document after = c.doc.copy();

    c.undo();
    EXPECT_EQ(c.doc.layers.size(), 1u);
    EXPECT_FALSE(c.doc.selection.has_value());
    EXPECT_TRUE(c.canRedo());
    c.redo();
    // Redo must bring back the added layer, its identifier, the selected layer and the selection,
    // not just the number of layers.
    EXPECT_TRUE(c.doc.copy().sameAs(after));
    EXPECT_EQ(c.selected()->asText()->text, QStringLiteral("hi"));

    c.undo();
    // A new change after an undo drops the steps that could have been redone.
    recordedMove(c);
    EXPECT_FALSE(c.canRedo());
    EXPECT_TRUE(c.modified);
}

TEST(EditorController, SetToolSetsTheCropRectangle)
{
    EditorController c;
    c.setTool(Tool::crop);
    // Without a selection the crop starts from the whole page; with one, from its bounding
    // rectangle. The rectangle is worked out when the tool is set, so the tool is set again after
    // the selection changes.
    EXPECT_EQ(c.cropRect, QRectF(0, 0, 1080, 1350));
    QPainterPath sel;
    sel.addEllipse(QRectF(10, 20, 30, 40));
    c.doc.selection = sel;
    c.setTool(Tool::crop);
    EXPECT_EQ(c.cropRect, QRectF(10, 20, 30, 40));
    c.setTool(Tool::brush);
    // Leaving the crop tool drops the rectangle.
    EXPECT_FALSE(c.cropRect.has_value());
    c.swapColors();
    EXPECT_EQ(c.options.primary, 0xFFFFFFFFu);
}

TEST(EditorController, EditPixelsRecordsOneStepOnSuccess)
{
    EditorController c;
    const Image before = solid(8, 8, Qt::red), after = solid(8, 8, Qt::green);
    c.openImage(before, QStringLiteral("a"), QString());
    auto layer = std::static_pointer_cast<ImageLayer>(c.selected());

    // Stays unfulfilled until the test says so, which keeps the operation pending while busy is
    // checked.
    QPromise<Image> promise;
    QSignalSpy spy(&c, &EditorController::changed);
    QFuture<void> done = c.editPixels(layer, steps::brushStroke(), [&] { return promise.future(); });
    EXPECT_TRUE(c.busy);
    // The first notification announces the start; a second one follows once the result is stored.
    EXPECT_EQ(spy.count(), 1);
    promise.start();
    promise.addResult(after);
    promise.finish();
    test::finish(done);
    EXPECT_FALSE(c.busy);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(layer->image.sameAs(after));
    ASSERT_EQ(c.history().undoStack().size(), 1u);
    // The undo step keeps the picture from before the edit, though it is recorded only once the
    // work has succeeded.
    EXPECT_TRUE(c.history().undoStack().back().layers[0]->asImage()->image.sameAs(before));
    EXPECT_TRUE(c.modified);
}

TEST(EditorController, EditPixelsFailureLeavesTheLayerAndHistoryAlone)
{
    EditorController c;
    const Image before = solid(8, 8, Qt::red);
    c.openImage(before, QStringLiteral("a"), QString());
    auto layer = std::static_pointer_cast<ImageLayer>(c.selected());

    // Work can fail in two ways: through the future it returns, as here, or by throwing before
    // there is one, as further down. Both must reach the caller through the returned future and
    // clear busy.
    QFuture<void> done = c.editPixels(layer, steps::brushStroke(), [] {
        return QtFuture::makeExceptionalFuture<Image>(std::make_exception_ptr(std::runtime_error("filter failed")));
    });
    // No event loop runs here, so a failure that is already known must be passed on at once or
    // this wait would not end.
    EXPECT_THROW(done.waitForFinished(), std::runtime_error); // waiting rethrows the failure
    EXPECT_FALSE(c.busy);
    EXPECT_FALSE(c.canUndo());
    EXPECT_TRUE(layer->image.sameAs(before));

    QFuture<void> thrown = c.editPixels(layer, steps::brushStroke(), []() -> QFuture<Image> { throw std::runtime_error("no memory"); });
    EXPECT_THROW(thrown.waitForFinished(), std::runtime_error);
    EXPECT_FALSE(c.busy);
    EXPECT_FALSE(c.canUndo());
}

TEST(EditorController, EditPixelsStoresIntoTheLayerAsTheDocumentNowHasIt)
{
    EditorController c;
    c.openImage(solid(8, 8, Qt::red), QStringLiteral("a"), QString());
    auto started = std::static_pointer_cast<ImageLayer>(c.selected());
    recordedMove(c);

    QPromise<Image> promise;
    QFuture<void> done = c.editPixels(started, steps::brushStroke(), [&] { return promise.future(); });
    c.undo(); // replaces the layer record with a copy of the same identifier
    const Image result = solid(8, 8, Qt::green);
    promise.start();
    promise.addResult(result);
    promise.finish();
    test::finish(done);
    // The result is stored by identifier: the record held in started is no longer the one in the
    // document, yet the edit reaches its replacement.
    EXPECT_TRUE(c.selected()->asImage()->image.sameAs(result));

    c.newDocument({10, 10}, std::nullopt);
    QFuture<void> orphan = c.editPixels(started, steps::brushStroke(), [&] { return QtFuture::makeReadyFuture(result); });
    // The test's pointer still keeps the old layer alive, but no layer of the new document has its
    // identifier, so the edit fails and records nothing.
    EXPECT_THROW(orphan.waitForFinished(), LayerGoneError);
    EXPECT_FALSE(c.busy);
    EXPECT_FALSE(c.canUndo());
}

// Five quick filters on a large layer: one result in progress at a time, each from the one before,
// never five copies of the layer side by side.
TEST(EditorController, PixelChangesAskedForDuringOneWaitTheirTurn)
{
    EditorController c;
    c.openImage(solid(8, 8, QColor(10, 0, 0)), QStringLiteral("a"), QString());
    auto layer = std::static_pointer_cast<ImageLayer>(c.selected());
    // Atomic because they are written on worker threads and read here.
    std::atomic<int> running = 0, mostAtOnce = 0;
    const auto brighter = [&] {
        // The picture is captured when brighter is called, not when the edit is asked for. If the
        // calls were not held back until their turn, each would start from red = 10 and the last
        // result would be 20 instead of 70.
        return QtConcurrent::run([&, source = layer->image] {
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            // Keeps each run going long enough for an overlap to show in the count.
            QThread::msleep(20);
            QImage pixels = source.qimage().copy();
            pixels.setPixelColor(0, 0, QColor(pixels.pixelColor(0, 0).red() + 10, 0, 0));
            --running;
            return Image(pixels);
        });
    };
    std::vector<QFuture<void>> done;
    for (int i = 0; i < 5; ++i)
        done.push_back(c.editPixels(layer, steps::brushStroke(), brighter));
    // A failure in the middle of the queue must not hold up the edit behind it.
    QFuture<void> failing = c.editPixels(layer, steps::brushStroke(), []() -> QFuture<Image> { throw std::runtime_error("no memory"); });
    done.push_back(c.editPixels(layer, steps::brushStroke(), brighter));
    EXPECT_TRUE(c.busy);
    for (QFuture<void> &one : done)
        test::finish(one);
    // This edit came before the last one in the queue, which has finished, so the wait does not
    // block.
    EXPECT_THROW(failing.waitForFinished(), std::runtime_error);
    EXPECT_FALSE(c.busy);
    EXPECT_EQ(mostAtOnce.load(), 1);
    EXPECT_EQ(layer->image.qimage().pixelColor(0, 0).red(), 70) << "each started from what the one before stored";
    // Seven edits were asked for and one failed: six steps, and red = 10 + 6 × 10 = 70.
    EXPECT_EQ(c.history().undoStack().size(), 6u);
}

TEST(EditorController, ResultsForAControllerThatIsGoneAreDropped)
{
    // Held by pointer so that the test can destroy it while an edit is pending.
    auto c = std::make_unique<EditorController>();
    const Image before = solid(8, 8, Qt::red);
    c->openImage(before, QStringLiteral("a"), QString());
    auto layer = std::static_pointer_cast<ImageLayer>(c->selected());

    QPromise<Image> promise;
    QFuture<void> done = c->editPixels(layer, steps::brushStroke(), [&] { return promise.future(); });
    c.reset(); // the page closes while the work runs
    promise.start();
    promise.addResult(solid(8, 8, Qt::green));
    promise.finish();
    // Gives anything posted to this thread the chance to run, so that a late write into the layer
    // would be seen.
    QCoreApplication::processEvents();
    EXPECT_TRUE(done.isFinished());
    // The waiting caller gets a cancelled future rather than one that never ends.
    EXPECT_TRUE(done.isCanceled());
    EXPECT_TRUE(layer->image.sameAs(before));
}

TEST(EditorController, NotificationsSayWhatChanged)
{
    EditorController c;
    c.openImage(solid(8, 8, Qt::red), QStringLiteral("a"), QString());
    QSignalSpy spy(&c, &EditorController::changed);
    // Removes the notification it reads. Each call must follow an action that emitted one, since
    // takeLast needs a non-empty list.
    const auto last = [&] { return spy.takeLast().at(0).value<Changes>(); };

    c.setTool(Tool::brush);
    EXPECT_EQ(last(), Changes(Change::tool));
    c.select(std::nullopt);
    EXPECT_EQ(last(), Changes(Change::selectedLayer));
    c.selectAll();
    EXPECT_EQ(last(), Changes(Change::selection));
    c.addBlankLayer();
    EXPECT_EQ(last(), documentEdit | Change::selectedLayer);
    c.undo();
    // Tests only for these two flags; undo may report more, whereas the other actions are compared
    // exactly.
    EXPECT_TRUE(last().testFlags(Change::document | Change::history));
    c.copy(true);
    EXPECT_EQ(last(), Changes(Change::clipboard));
}

TEST(EditorController, TextLayoutFollowsTheTextAndStyleNotThePlacement)
{
    EditorController c;
    c.newDocument({800, 600}, std::nullopt);
    const auto text = c.addText(QStringLiteral("Bonjour"));
    const QSizeF first = text->layoutSize;
    EXPECT_GT(first.width(), 0);

    // Fields are written directly, as a drag does; the notification that follows is what has the
    // text measured again where needed.
    text->x += 50; // a drag: the size stays
    c.notify(Change::document);
    EXPECT_EQ(text->layoutSize, first);

    text->text = QStringLiteral("Bonjour à tous");
    c.notify(Change::document);
    EXPECT_GT(text->layoutSize.width(), first.width());

    // Twice the font size must give a taller layout, even though the text itself is the same.
    text->fontSize *= 2;
    c.notify(Change::document);
    EXPECT_GT(text->layoutSize.height(), first.height());
}

// A whole document (a project, recovered work) replaces the current one: fresh identifiers, the
// same layer selected, no history, the caller's records untouched.
TEST(EditorController, OpenDocumentTakesFreshIdentifiersAndClearsHistory)
{
    EditorController c;
    // Leaves a layer, an undo step and a selection behind, which opening must clear away.
    c.addText(QStringLiteral("before"));
    c.doc.selection = QPainterPath(QPointF(1, 1));
    Document opened;
    opened.docSize = QSizeF(30, 20);
    opened.background = 0xFF112233;
    opened.layers = {std::make_shared<TextLayer>(1, QStringLiteral("a"), QStringLiteral("a")),
                     std::make_shared<TextLayer>(2, QStringLiteral("b"), QStringLiteral("b"))};
    opened.selectedId = 2;
    QSignalSpy spy(&c, &EditorController::changed);
    // Opens the same records twice, so the second round also shows that the first did not alter
    // them.
    for (const bool modified : {false, true}) {
        const int next = c.nextId;
        c.openDocument(opened, QStringLiteral("/x/work.ora"), modified);
        ASSERT_EQ(c.doc.layers.size(), 2u);
        // Identifiers follow on from nextId in layer order: at 7 the layers become 7 and 8, and
        // the selected 2 is translated to 8.
        EXPECT_EQ(c.doc.layers[0]->id, next);
        EXPECT_EQ(c.doc.layers[1]->id, next + 1);
        EXPECT_EQ(c.doc.selectedId, next + 1);
        EXPECT_EQ(c.doc.docSize, QSizeF(30, 20));
        EXPECT_EQ(c.doc.background, 0xFF112233u);
        EXPECT_FALSE(c.doc.selection.has_value());
        EXPECT_FALSE(c.canUndo());
        EXPECT_EQ(c.modified, modified);
        EXPECT_EQ(c.projectPath, QStringLiteral("/x/work.ora"));
        EXPECT_EQ(opened.layers[1]->id, 2); // the caller's records keep their identifiers
    }
    // One notification for each opening.
    EXPECT_EQ(spy.count(), 2);
    c.newDocument(QSizeF(10, 10), std::nullopt);
    // A new document belongs to no project file, so a path left from the last opening must not
    // survive.
    EXPECT_EQ(c.projectPath, std::nullopt);
}
