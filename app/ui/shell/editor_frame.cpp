/*
 * Stacks a title bar over a canvas and opens pictures into the controller that the canvas is built
 * on. A change of the open request makes the frame take the path, a worker thread decodes the
 * file, and the resulting image goes to the controller. The tool shortcuts act on that same
 * controller, and a settings change sets the title again.
 */
#include "ui/shell/editor_frame.h"

#include "services/image_decoder.h"
#include "services/settings.h"
#include "ui/canvas/canvas_view.h"
#include "ui/shell/open_request.h"
#include "ui/theme/theme.h"
#include "ui/title_bar/settings_dialog.h"
#include "ui/title_bar/title_bar.h"
#include "ui/wait_at_quit.h"
#include "support/when_finished.h"

#include <QFileInfo>
#include <QPainter>
#include <QShortcut>
#include <QThreadPool>
#include <QtConcurrent>
#include <QVBoxLayout>

namespace lumetra {

namespace {

// A single thread decodes files one after the other, in the order they were asked for. The pool is
// created on first use and handed to waitAtQuit.
QThreadPool &openPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        waitAtQuit(p);
        return p;
    }();
    return *pool;
}

} // namespace

EditorFrame::EditorFrame(OpenRequest *openRequest, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_titleBar = new TitleBar({.title = {}, .onUndo = {}, .onRedo = {}, .onSave = {},
                               .onSettings = [this] { SettingsDialog::showModal(this); }, .saveLabel = std::nullopt},
                              this);
    column->addWidget(m_titleBar);
    m_canvas = new CanvasView(m_controller, this);
    column->addWidget(m_canvas, 1);
    for (const auto &[key, tool] : {std::pair{Qt::Key_V, Tool::move}, std::pair{Qt::Key_M, Tool::selRect},
                                    std::pair{Qt::Key_L, Tool::selLasso}, std::pair{Qt::Key_B, Tool::brush},
                                    std::pair{Qt::Key_E, Tool::eraser}, std::pair{Qt::Key_C, Tool::crop},
                                    std::pair{Qt::Key_H, Tool::hand}})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this, tool] { m_controller.setTool(tool); });
    connect(openRequest, &OpenRequest::changed, this, [this, openRequest] {
        // Taking empties the slot, so a notification sent for dropped files finds no path here and
        // opens nothing.
        if (const std::optional<QString> path = openRequest->take())
            open(*path);
    });
    // Called by hand once, since the signal connected below only reports later changes.
    rebuild();
    connect(&Settings::instance(), &Settings::changed, this, &EditorFrame::rebuild);
}

void EditorFrame::rebuild()
{
    m_titleBar->setTitle(lumetra::localized(QStringLiteral("Sans titre"), QStringLiteral("Untitled")));
    update();
}

void EditorFrame::open(const QString &path)
{
    // The worker gets its own copy of the path and touches no member of the frame.
    whenFinished(this, QtConcurrent::run(&openPool(), [path]() -> Image {
        try {
            return decodeFile(path);
        } catch (const DecodeError &) {
            return {}; // an unreadable picture leaves the document as it was
        }
    }), [this, path](const Image &image) {
        // Only the last suffix is dropped for the document's name: "a.b.png" becomes "a.b".
        if (!image.isNull())
            m_controller.openImage(image, QFileInfo(path).completeBaseName(), path);
    });
}

void EditorFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window)); // the page background: the workspace colour
}

} // namespace lumetra
