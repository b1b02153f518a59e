#pragma once
// The questions the editor's file flows ask the user: the open and save dialogs and the yes/no
// confirmation. Behind an interface so that tests answer them; the program uses the native ones.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace lumetra {

// The name filters of the two dialogs, in the order shown.
QString openImageFilter();   // "Images (*.png *.jpg …)"
QString openDocumentFilter(); // the pictures and ".ora" projects
QString projectFilter();      // "OpenRaster (*.ora)"
QStringList exportFilters(); // "PNG (*.png)" first, then JPEG, WebP, AVIF and JPEG XL

// The answers to a question that can also save the project first.
enum class CloseAnswer { cancel, close, saveProject };

class FilePrompts {
public:
    virtual ~FilePrompts() = default;
    // One picture file; none when cancelled.
    virtual std::optional<QString> openImagePath(QWidget *parent) = 0;
    // One picture or project file to open as the document; none when cancelled.
    virtual std::optional<QString> openDocumentPath(QWidget *parent) = 0;
    // Where to save the project, proposing suggestedName in folder; none when cancelled.
    virtual std::optional<QString> projectPath(QWidget *parent, const QString &suggestedName, const QString &folder) = 0;
    // Where to export, proposing suggestedName in folder (empty: the dialog's own choice); none
    // when cancelled.
    virtual std::optional<QString> exportPath(QWidget *parent, const QString &suggestedName, const QString &folder) = 0;
    // A modal question without title: true for "Oui" / "Yes"; "Annuler" / "Cancel" and any other
    // way of closing it give false.
    virtual bool confirm(QWidget *parent, const QString &message) = 0;
    // The same question with a third answer, "Enregistrer le projet" / "Save project".
    virtual CloseAnswer confirmOrSaveProject(QWidget *parent, const QString &message) = 0;
};

// The native file dialogs and the program's confirmation cards.
std::shared_ptr<FilePrompts> nativeFilePrompts();

} // namespace lumetra
