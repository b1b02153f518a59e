/*
 * Stacks a scroll area, a thin rule and the layers panel, and swaps the scroll area's content to
 * suit the selected layer. The refresh picks the panel and a private helper puts it in place. The
 * document panel lives as long as the column, the image panel is made on first need and then kept,
 * and a text panel belongs to one layer id and is replaced or dropped when the selection moves on.
 */
#include "ui/editor/right_panel.h"

#include "controller/editor_controller.h"
#include "ui/editor/document_panel.h"
#include "ui/editor/editor_parts.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumetra {

namespace {

class HorizontalRule : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), toQColor(currentAccent().line)); }
};

} // namespace

RightPanel::RightPanel(EditorController &controller, std::function<void(QPoint)> onLayerMenu, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_scroll(new QScrollArea(this)), m_document(new DocumentPanel(controller, this))
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    auto *rule = new HorizontalRule(this);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    QWidget *layers = makeLayersPanel(controller, std::move(onLayerMenu), this);
    layers->setFixedHeight(kLayersHeight);
    column->addWidget(layers);
    m_scroll->setWidget(m_document);
    refresh();
}

QWidget *RightPanel::upper() const { return m_scroll->widget(); }

void RightPanel::show(QWidget *panel)
{
    // Setting the same widget again would only disturb it, and a refresh often asks for the one
    // already in place.
    if (m_scroll->widget() == panel)
        return;
    // The panels that persist are taken back before another one goes in (setWidget deletes).
    if (QWidget *old = m_scroll->takeWidget()) {
        // takeWidget hands over ownership and leaves the widget without a parent; this makes the
        // column its owner again, hidden until its next turn.
        old->setParent(this);
        old->hide();
    }
    m_scroll->setWidget(panel);
    // Needed because a panel that was taken out earlier was hidden explicitly.
    panel->show();
}

void RightPanel::refresh()
{
    const LayerPtr layer = m_controller.selected();
    if (const auto text = std::dynamic_pointer_cast<TextLayer>(layer)) {
        // The same text layer keeps its panel, and so the state of its fields; going from layer 4
        // to layer 7 builds a new one.
        if (m_shown != Shown::text || m_textLayerId != text->id) {
            QWidget *previous = m_text;
            m_text = makeTextPanel(m_controller, text, this);
            m_textLayerId = text->id;
            show(m_text);
            // Later: the old panel may be the one whose change led here.
            if (previous)
                previous->deleteLater();
        }
        m_shown = Shown::text;
        return;
    }
    QWidget *panel = m_document;
    m_shown = Shown::document;
    if (std::dynamic_pointer_cast<ImageLayer>(layer)) {
        if (!m_image)
            m_image = makeImagePanel(m_controller, this);
        panel = m_image;
        m_shown = Shown::image;
    }
    // The new panel goes in first, so the text panel is already out of the scroll area when its
    // deletion is scheduled.
    show(panel);
    if (m_text) {
        m_text->deleteLater(); // later, for the same reason
        m_text = nullptr;
        m_textLayerId.reset();
    }
    if (panel == m_document)
        m_document->refresh();
}

void RightPanel::paintEvent(QPaintEvent *) { QPainter(this).fillRect(rect(), toQColor(currentAccent().panel)); }

} // namespace lumetra
