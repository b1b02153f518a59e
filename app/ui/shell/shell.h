#pragma once
// The top screen: one editor for the whole run, and above it a viewer while a viewer path is held.
// The editor is hidden, never destroyed, while the viewer shows; the viewer is created for each
// path and destroyed when it closes.

#include "ui/viewer/viewer_callbacks.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace lumetra {

class OpenRequest;

using ViewerFactory = std::function<QWidget *(const QString &path, ViewerCallbacks callbacks)>;
using EditorFactory = std::function<QWidget *(OpenRequest *openRequest, std::function<void(const QString &path)> onOpenViewer)>;

class Shell : public QWidget {
    Q_OBJECT
public:
    Shell(std::optional<QString> initialPath, EditorFactory editorFactory, ViewerFactory viewerFactory,
          QWidget *parent = nullptr);

    const std::optional<QString> &viewerPath() const { return m_viewerPath; }
    OpenRequest *openRequest() const { return m_openRequest; }
    QWidget *editor() const { return m_editor; }
    QWidget *viewer() const { return m_viewer; }

    // The viewer opens on this file above the hidden editor.
    void onOpenViewer(const QString &path);
    // The viewer goes away and the editor is asked to open this file.
    void onEdit(const QString &path);
    // The viewer goes away; the editor is back as it was.
    void onClose();
    // The settings dialog, modal over the shell.
    void onSettings();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setViewerPath(std::optional<QString> path);

    OpenRequest *m_openRequest;
    ViewerFactory m_viewerFactory;
    std::optional<QString> m_viewerPath;
    QWidget *m_editor = nullptr;
    QPointer<QWidget> m_viewer;
};

} // namespace lumetra
