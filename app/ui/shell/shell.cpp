#include "ui/shell/shell.h"

#include "project/project_file.h"
#include "ui/shell/open_request.h"
#include "ui/title_bar/settings_dialog.h"
#include "ui/viewer/viewer_page.h"

#include <QResizeEvent>
#include <QScreen>

namespace lumetra {

Shell::Shell(std::optional<QString> initialPath, EditorFactory editorFactory, ViewerFactory viewerFactory, QWidget *parent)
    : QWidget(parent), m_openRequest(new OpenRequest(this)), m_viewerFactory(std::move(viewerFactory))
{
    m_editor = editorFactory(m_openRequest, [this](const QString &path) { onOpenViewer(path); });
    m_editor->setParent(this);
    m_editor->setGeometry(rect());
    m_editor->show();
    // A project is a document, not a picture: it opens in the editor.
    if (initialPath && isProjectPath(*initialPath))
        onEdit(*initialPath);
    else
        setViewerPath(std::move(initialPath));
}

void Shell::onOpenViewer(const QString &path)
{
    if (isProjectPath(path))
        onEdit(path);
    else
        setViewerPath(path);
}

void Shell::onEdit(const QString &path)
{
    setViewerPath(std::nullopt);
    m_openRequest->set(path);
}

void Shell::onClose() { setViewerPath(std::nullopt); }

void Shell::onSettings() { SettingsDialog::showModal(this); }

void Shell::setViewerPath(std::optional<QString> path)
{
    // The viewer may be calling from one of its own handlers: let it finish before it goes.
    if (m_viewer) {
        m_viewer->hide();
        m_viewer->deleteLater();
        m_viewer = nullptr;
    }
    m_viewerPath = m_viewerFactory ? std::move(path) : std::nullopt; // no viewer in this build: stay in the editor
    if (m_viewerPath) {
        ViewerCallbacks callbacks{
            [this](const QString &p) { onEdit(p); },
            [this] { onClose(); },
            [this] { onSettings(); },
        };
        m_viewer = m_viewerFactory(*m_viewerPath, std::move(callbacks));
        m_viewer->setParent(this);
        m_viewer->setGeometry(rect());
        // Starting on a picture, the window appears later and maximised: its picture decodes now.
        if (auto *page = qobject_cast<ViewerPage *>(m_viewer); page && !isVisible())
            if (QScreen *s = screen())
                page->prepareFor(s->availableSize());
        m_viewer->show();
        m_viewer->raise();
        m_viewer->setFocus();
    }
    m_editor->setVisible(!m_viewerPath);
    if (!m_viewerPath)
        m_editor->setFocus();
}

void Shell::resizeEvent(QResizeEvent *event)
{
    m_editor->setGeometry(QRect(QPoint(), event->size()));
    if (m_viewer)
        m_viewer->setGeometry(QRect(QPoint(), event->size()));
}

} // namespace lumetra
