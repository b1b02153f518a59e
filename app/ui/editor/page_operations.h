#pragma once
// The page's own small operations that the commands call besides the controller's and the file
// flows': filters and their message, Escape, nudging, brush size keys, cropping, the dialogs'
// questions and what follows their answers, the viewer and quitting.

#include "ui/editor/editor_dialog_hooks.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace lumetra {

class CanvasLink;
class EditorController;
class FileFlows;
class TextLayer;

struct PageOperationsHost {
    EditorController &controller;
    CanvasLink &canvas;
    FileFlows &files;
    QWidget *page; // parent of the dialogs
    EditorDialogs dialogs;
    std::function<void(const QString &message)> toast;
    std::function<void(const QString &path)> onOpenViewer;
};

class PageOperations : public QObject {
    Q_OBJECT
public:
    static constexpr double kBrushStep = 1.2;
    static constexpr double kMinBrush = 1;
    static constexpr double kMaxBrush = 400;

    explicit PageOperations(PageOperationsHost host, QObject *parent = nullptr);

    // Runs a command; when its rendering cannot be done (RenderError) or a history step cannot be
    // restored (HistoryStepError) — the document, clipboard and history are then unchanged — the
    // user is told why.
    void run(const std::function<void()> &command);
    // Runs the filter on the selected image layer; otherwise says to choose one.
    void filter(const QString &key, double value = 1);
    void repeatFilter();
    // Puts a floating piece back, else drops the crop frame, the polygon in progress or the selection.
    void escape();
    // One undo step per call; nothing without a selected layer. A floating piece is moved instead,
    // without a step of its own.
    void nudge(double dx, double dy);
    // The brush size times factor, kept within 1..400; not an undo step.
    void scaleBrush(double factor);
    // With a selection, crops to its bounds; without, the crop tool.
    void crop();
    void cropToSelection();
    // Enter: puts a floating piece down, or applies the crop frame while the crop tool is current.
    void confirm();
    void strokeFill();
    void fillWithPrimary();
    void eraseSelection();
    void cut();
    // The controller's paste; a picture of another program that cannot be pasted is told.
    void paste();
    void gamma();
    void resize(bool canvas);
    void outerFrame();
    void documentBackground();
    void rename();
    void layerOptions();
    // The history list; a step that cannot be restored is told and changes nothing.
    void history();
    void editText(const std::shared_ptr<TextLayer> &layer);
    void addText();
    // The document's own file in the viewer, or one asked for when it has none.
    void viewer();
    // Asks the window to close, which comes back as the window's close request.
    void quit();
    // A pixel operation's failure leaves the layer unchanged (the controller sees to it); the user
    // is told why, unless the layer was removed while the work ran.
    void settle(QFuture<void> work);

private:
    void reportFailure(const std::exception &error);

    PageOperationsHost m_host;
};

} // namespace lumetra
