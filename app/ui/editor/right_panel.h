#pragma once
// The 340-wide column at the right of the page: above, scrolling, the panel of the selected layer
// (text or image) or the document panel when none is selected; below, the layers panel.

#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace lumetra {

class DocumentPanel;
class EditorController;

class RightPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kLayersHeight = 300;

    enum class Shown { document, image, text };

    // onLayerMenu: the menu of a layer row, at a screen position (the row's layer is selected first).
    RightPanel(EditorController &controller, std::function<void(QPoint)> onLayerMenu, QWidget *parent);

    // Shows the panel the selected layer asks for; a different text layer gets a fresh panel.
    void refresh();
    Shown shown() const { return m_shown; }
    QWidget *upper() const;
    DocumentPanel *documentPanel() const { return m_document; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void show(QWidget *panel);

    EditorController &m_controller;
    QScrollArea *m_scroll;
    DocumentPanel *m_document;
    QWidget *m_image = nullptr;
    QWidget *m_text = nullptr;
    std::optional<int> m_textLayerId;
    Shown m_shown = Shown::document;
};

} // namespace lumetra
