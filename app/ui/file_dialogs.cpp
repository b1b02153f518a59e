/*
 * Builds the name filters and asks the user for paths and confirmations. The filter functions
 * return strings in Qt's own syntax, patterns in parentheses and filters separated by ";;", which
 * the native dialogs take directly. Each path question passes its result through nonEmpty, so a
 * caller sees a cancelled dialog as an empty optional. Both confirmations go through ask, which
 * differs between them only in offering the project save.
 */
#include "ui/file_dialogs.h"

#include "codecs/image_types.h"
#include "settings/localized.h"
#include "ui/widgets/card_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

// With the extensions png and jpg this gives "Images (*.png *.jpg)". The list comes from
// imageExtensions, so a new extension there reaches both open dialogs.
QString openImageFilter()
{
    QStringList patterns;
    for (const QString &extension : imageExtensions())
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QString openDocumentFilter()
{
    // The combined filter stands first, since Qt preselects the first one: pictures and projects
    // are visible together, and the two narrower filters follow.
    QStringList patterns;
    for (const QString &extension : imageExtensions())
        patterns << QStringLiteral("*.") + extension;
    patterns << QStringLiteral("*.ora");
    return localized(QStringLiteral("Images et projets (%1)"), QStringLiteral("Images and projects (%1)"))
               .arg(patterns.join(QLatin1Char(' '))) +
           QStringLiteral(";;") + projectFilter() + QStringLiteral(";;") + openImageFilter();
}

QString projectFilter() { return QStringLiteral("OpenRaster (*.ora)"); }

// The order matters: exportPath preselects none, so the dialog starts on PNG.
QStringList exportFilters()
{
    return {QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"), QStringLiteral("WebP (*.webp)"),
            QStringLiteral("AVIF (*.avif)"), QStringLiteral("JPEG XL (*.jxl)")};
}

namespace {

// Qt's static file dialogs return an empty string when cancelled.
std::optional<QString> nonEmpty(const QString &path) { return path.isEmpty() ? std::nullopt : std::optional(path); }

class NativeFilePrompts final : public FilePrompts {
public:
    std::optional<QString> openImagePath(QWidget *parent) override
    {
        return nonEmpty(QFileDialog::getOpenFileName(parent, localized("Ouvrir une image", "Open an image"), QString(),
                                                     openImageFilter()));
    }

    std::optional<QString> openDocumentPath(QWidget *parent) override
    {
        return nonEmpty(QFileDialog::getOpenFileName(parent, localized("Ouvrir", "Open"), QString(),
                                                     openDocumentFilter()));
    }

    std::optional<QString> projectPath(QWidget *parent, const QString &suggestedName, const QString &folder) override
    {
        // A bare name leaves the starting folder to the dialog; otherwise "/work" and "a.ora" are
        // proposed as "/work/a.ora".
        const QString proposal = folder.isEmpty() ? suggestedName : QDir(folder).filePath(suggestedName);
        return nonEmpty(QFileDialog::getSaveFileName(parent, localized("Enregistrer le projet", "Save project"),
                                                     proposal, projectFilter()));
    }

    std::optional<QString> exportPath(QWidget *parent, const QString &suggestedName, const QString &folder) override
    {
        const QString proposal = folder.isEmpty() ? suggestedName : QDir(folder).filePath(suggestedName);
        // The filter the user picked is not passed back, so the path is all a caller learns about
        // the chosen format.
        return nonEmpty(QFileDialog::getSaveFileName(parent, localized("Enregistrer sous", "Save as"), proposal,
                                                     exportFilters().join(QStringLiteral(";;"))));
    }

    bool confirm(QWidget *parent, const QString &message) override
    {
        // Without the save offer, ask can return only close or cancel, so this comparison loses no
        // answer.
        return ask(parent, message, false) == CloseAnswer::close;
    }

    CloseAnswer confirmOrSaveProject(QWidget *parent, const QString &message) override
    {
        return ask(parent, message, true);
    }

private:
    // The program's card without a title: the message, then "Annuler", the project save when
    // offered, and "Oui", which Enter gives; Escape and a click outside cancel.
    static CloseAnswer ask(QWidget *parent, const QString &message, bool offerProjectSave)
    {
        CardDialog dialog(QString(), 360, parent);
        auto *text = new QLabel(message, &dialog);
        text->setWordWrap(true);
        dialog.content()->addWidget(text);
        dialog.addCancelAction();
        // Changed only by the button handlers. They capture it and the dialog by reference, which
        // holds because both live until run has returned.
        CloseAnswer answer = CloseAnswer::cancel;
        if (offerProjectSave) {
            QPushButton *save = dialog.addAction(localized("Enregistrer le projet", "Save project"));
            QObject::connect(save, &QPushButton::clicked, &dialog, [&] {
                // The answer is stored before accept, which ends the dialog.
                answer = CloseAnswer::saveProject;
                dialog.accept();
            });
        }
        QPushButton *yes = dialog.addAction(localized("Oui", "Yes"), true, true);
        QObject::connect(yes, &QPushButton::clicked, &dialog, [&] {
            answer = CloseAnswer::close;
            dialog.accept();
        });
        // A dialog that ends without being accepted counts as cancel, whichever way it was closed.
        return dialog.run() ? answer : CloseAnswer::cancel;
    }
};

} // namespace

// Each call makes a new object. It keeps no state between questions, so separate instances behave
// alike.
std::shared_ptr<FilePrompts> nativeFilePrompts() { return std::make_shared<NativeFilePrompts>(); }

} // namespace lumetra
