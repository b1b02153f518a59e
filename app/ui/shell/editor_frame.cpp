#include "ui/shell/editor_frame.h"

#include "services/settings.h"
#include "ui/shell/open_request.h"
#include "ui/theme/theme.h"
#include "ui/title_bar/settings_dialog.h"
#include "ui/title_bar/title_bar.h"

#include <QPainter>
#include <QVBoxLayout>

namespace lumetra {

EditorFrame::EditorFrame(OpenRequest *openRequest, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_titleBar = new TitleBar({.title = {}, .onUndo = {}, .onRedo = {}, .onSave = {},
                               .onSettings = [this] { SettingsDialog::showModal(this); }, .saveLabel = std::nullopt},
                              this);
    column->addWidget(m_titleBar);
    column->addStretch(1);
    rebuild();
    connect(&Settings::instance(), &Settings::changed, this, &EditorFrame::rebuild);
}

void EditorFrame::rebuild()
{
    m_titleBar->setTitle(lumetra::localized(QStringLiteral("Sans titre"), QStringLiteral("Untitled")));
    update();
}

void EditorFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window)); // the page background: the workspace colour
}

} // namespace lumetra
