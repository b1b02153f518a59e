/*
 * Carries out the page's commands by checking what they need, asking a dialog where there is a
 * question, and passing the answer to the controller. A dialog that returns no answer ends the
 * command with nothing changed. Failures reach the user by two ways: run catches those thrown
 * during the call, while settle takes the future of pixel work and reports its failure when it
 * ends. While a piece floats, escape, nudge and confirm act on it before anything else.
 */
#include "ui/editor/page_operations.h"

#include "controller/editor_controller.h"
#include "render/filters/filter_registry.h"
#include "settings/localized.h"
#include "support/when_finished.h"
#include "ui/editor/canvas_link.h"
#include "ui/editor/file_flows.h"
#include "ui/window/window_service.h"

#include <algorithm>

namespace lumetra {

PageOperations::PageOperations(PageOperationsHost host, QObject *parent) : QObject(parent), m_host(std::move(host)) {}

// The future has already ended when the callback runs, so waiting on it does not block. The
// removed layer is caught ahead of the general case to keep it silent.
void PageOperations::settle(QFuture<void> work)
{
    whenSettled(this, std::move(work), [this](QFuture<void> done) {
        try {
            done.waitForFinished(); // rethrows the operation's failure
        } catch (const LayerGoneError &) {
            // the layer was removed while the work ran: nothing of it is left to tell about
        } catch (const std::exception &error) {
            reportFailure(error);
        }
    });
}

void PageOperations::reportFailure(const std::exception &error)
{
    m_host.toast(localized(QStringLiteral("Op\u00e9ration impossible : "), QStringLiteral("Could not be done: ")) +
                 QString::fromStdString(error.what()));
}

// Covers only what command throws before it returns; a failure in work it started arrives through
// settle. Exceptions of other types pass on to the caller.
void PageOperations::run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const RenderError &error) {
        reportFailure(error);
    } catch (const HistoryStepError &error) {
        reportFailure(error);
    }
}

void PageOperations::filter(const QString &key, double value)
{
    // The cast is also null when no layer is selected, so both cases get the same message.
    if (!std::dynamic_pointer_cast<ImageLayer>(m_host.controller.selected())) {
        m_host.toast(localized(QStringLiteral("Choisissez un calque image."), QStringLiteral("Choose an image layer.")));
        return;
    }
    settle(m_host.controller.runFilter(key, value));
}

void PageOperations::repeatFilter()
{
    // Nothing happens until a filter has been recorded. The repeat goes through filter, so the
    // layer selected now is checked again.
    if (const std::optional<QString> key = m_host.controller.lastFilter)
        filter(*key);
}

// Each call undoes one thing only, the first that applies, so a floating piece, a crop frame and a
// selection take separate presses.
void PageOperations::escape()
{
    EditorController &c = m_host.controller;
    if (c.floating())
        c.cancelFloating(); // the pixels go back where they were lifted
    else if (c.options.tool == Tool::crop)
        c.setTool(Tool::move); // drops the crop frame unapplied
    else if (m_host.canvas.discardPolygon())
        c.notify(Change::selection);
    else
        c.deselect();
}

void PageOperations::nudge(double dx, double dy)
{
    EditorController &c = m_host.controller;
    if (c.floating())
        return c.moveFloating(QPointF(dx, dy)); // recorded when the piece is put down
    const LayerPtr layer = c.selected();
    if (!layer)
        return;
    // Taken before the position changes, so that undo returns to the old place; notify follows the
    // change so that listeners read the new one.
    c.checkpoint(steps::layerMoved());
    layer->x += dx;
    layer->y += dy;
    c.notify(documentEdit);
}

void PageOperations::scaleBrush(double factor)
{
    double &size = m_host.controller.options.brushSize;
    // A brush of 380 times 1.2 would be 456 and stops at 400; one of 1.1 divided by 1.2 would fall
    // below 1 and stays at 1.
    size = std::clamp(size * factor, kMinBrush, kMaxBrush);
    m_host.controller.notify(Change::tool);
}

void PageOperations::crop()
{
    if (m_host.controller.doc.selection)
        cropToSelection();
    else
        m_host.controller.setTool(Tool::crop);
}

// Does nothing without a selection, unlike crop, which then switches to the crop tool.
void PageOperations::cropToSelection()
{
    if (const auto &selection = m_host.controller.doc.selection)
        m_host.controller.cropTo(selection->boundingRect());
}

void PageOperations::confirm()
{
    EditorController &c = m_host.controller;
    // With a piece floating in the crop tool, the first call puts the piece down and leaves the
    // frame; a second one applies the crop.
    if (c.floating())
        c.commitFloating();
    else if (c.options.tool == Tool::crop)
        c.applyCrop();
}

void PageOperations::strokeFill()
{
    EditorController &c = m_host.controller;
    // Checked before the dialog opens, so that the user is not asked for settings that could not
    // be used.
    if (!c.doc.selection) {
        m_host.toast(localized(QStringLiteral("Faites d'abord une sélection."), QStringLiteral("Make a selection first.")));
        return;
    }
    if (const std::optional<StrokeFillResult> answer = m_host.dialogs.strokeFill(m_host.page, c.options.primary, c.options.secondary))
        settle(c.strokeAndFill(answer->fill, answer->stroke, answer->width));
}

void PageOperations::fillWithPrimary() { settle(m_host.controller.fillSelection(m_host.controller.options.primary)); }

void PageOperations::eraseSelection() { settle(m_host.controller.eraseSelection()); }

void PageOperations::cut() { settle(m_host.controller.cut()); }

void PageOperations::paste()
{
    try {
        m_host.controller.paste();
    } catch (const PasteRefusedError &error) {
        // The refusal's own text is shown whole, without the prefix reportFailure adds. Other
        // exceptions go on to the caller.
        m_host.toast(QString::fromStdString(error.what()));
    }
}

void PageOperations::gamma()
{
    if (const std::optional<GammaResult> answer = m_host.dialogs.gamma(m_host.page))
        filter(QLatin1String(filters::kGammaKey), answer->filterValue());
}

void PageOperations::resize(bool canvas)
{
    EditorController &c = m_host.controller;
    // canvas only selects what the dialog asks; whether the layers are scaled follows from the
    // answer.
    if (const std::optional<ResizeResult> answer = m_host.dialogs.resize(m_host.page, c.doc.docSize, canvas))
        c.resizeDocument(answer->size, answer->scaleLayers);
}

void PageOperations::outerFrame()
{
    EditorController &c = m_host.controller;
    if (const std::optional<FrameResult> answer = m_host.dialogs.outerFrame(m_host.page, c.options.primary, c.doc.docSize))
        c.outerFrame(answer->width, answer->color);
}

void PageOperations::documentBackground() { m_host.dialogs.documentBackground(m_host.page, m_host.controller); }

void PageOperations::rename()
{
    if (m_host.controller.selected())
        m_host.dialogs.rename(m_host.page, m_host.controller);
}

void PageOperations::layerOptions()
{
    if (m_host.controller.selected())
        m_host.dialogs.layerOptions(m_host.page, m_host.controller);
}

void PageOperations::history()
{
    // The hook may be empty, and calling an empty std::function throws. Each travel goes through
    // run so that a failed step is told, and the callback holds this object, which must outlive
    // its use.
    if (m_host.dialogs.history)
        m_host.dialogs.history(m_host.page, m_host.controller,
                               [this](int steps) { run([&] { m_host.controller.travel(steps); }); });
}

void PageOperations::editText(const std::shared_ptr<TextLayer> &layer)
{
    if (layer)
        m_host.dialogs.editText(m_host.page, m_host.controller, layer);
}

void PageOperations::addText()
{
    m_host.controller.addText(localized(QStringLiteral("Votre texte"), QStringLiteral("Your text")));
}

void PageOperations::viewer()
{
    if (const std::optional<QString> &path = m_host.controller.path)
        m_host.onOpenViewer(*path);
    else
        m_host.files.openInViewer();
}

void PageOperations::quit() { WindowService::instance().close(); }

} // namespace lumetra
