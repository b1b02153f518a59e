#pragma once
// The editor's page frame until the editor page exists: its title bar ("Sans titre" / "Untitled")
// over an empty workspace in the workspace colour.

#include <QWidget>

namespace lumetra {

class OpenRequest;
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
    TitleBar *m_titleBar;
};

} // namespace lumetra
