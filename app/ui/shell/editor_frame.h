#pragma once
// The editor's page frame until the editor page exists: its title bar ("Sans titre" / "Untitled")
// over the canvas, which shows the picture the shell asks to open. Tool letters V, M, L, B, E, C
// and H pick a few tools until the tool palette exists.

#include "controller/editor_controller.h"

#include <QWidget>

namespace lumetra {

class OpenRequest;
class CanvasView;
class TitleBar;

class EditorFrame : public QWidget {
    Q_OBJECT
public:
    explicit EditorFrame(OpenRequest *openRequest, QWidget *parent = nullptr);
    TitleBar *titleBar() const { return m_titleBar; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    void open(const QString &path);
    TitleBar *m_titleBar;
    EditorController m_controller;
    CanvasView *m_canvas;
};

} // namespace lumetra
