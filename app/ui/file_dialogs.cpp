#include "ui/file_dialogs.h"

#include "codecs/image_types.h"
#include "settings/localized.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

QString openImageFilter()
{
    QStringList patterns;
    for (const QString &extension : imageExtensions())
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QString openDocumentFilter()
{
    QStringList patterns;
    for (const QString &extension : imageExtensions())
        patterns << QStringLiteral("*.") + extension;
    patterns << QStringLiteral("*.ora");
    return localized(QStringLiteral("Images et projets (%1)"), QStringLiteral("Images and projects (%1)"))
               .arg(patterns.join(QLatin1Char(' '))) +
           QStringLiteral(";;") + projectFilter() + QStringLiteral(";;") + openImageFilter();
}

QString projectFilter() { return QStringLiteral("OpenRaster (*.ora)"); }

QStringList exportFilters()
{
    return {QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"), QStringLiteral("WebP (*.webp)"),
            QStringLiteral("AVIF (*.avif)"), QStringLiteral("JPEG XL (*.jxl)")};
}

namespace {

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
        const QString proposal = folder.isEmpty() ? suggestedName : QDir(folder).filePath(suggestedName);
        return nonEmpty(QFileDialog::getSaveFileName(parent, localized("Enregistrer le projet", "Save project"),
                                                     proposal, projectFilter()));
    }

    std::optional<QString> exportPath(QWidget *parent, const QString &suggestedName, const QString &folder) override
    {
        const QString proposal = folder.isEmpty() ? suggestedName : QDir(folder).filePath(suggestedName);
        return nonEmpty(QFileDialog::getSaveFileName(parent, localized("Enregistrer sous", "Save as"), proposal,
                                                     exportFilters().join(QStringLiteral(";;"))));
    }

    bool confirm(QWidget *parent, const QString &message) override
    {
        QDialog dialog(parent);
        dialog.setWindowTitle(QString());
        auto *column = new QVBoxLayout(&dialog);
        column->setContentsMargins(24, 22, 24, 16);
        column->setSpacing(18);
        auto *text = new QLabel(message, &dialog);
        text->setWordWrap(true);
        text->setMinimumWidth(320);
        column->addWidget(text);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        auto *cancel = new QPushButton(localized("Annuler", "Cancel"), &dialog);
        auto *yes = new QPushButton(localized("Oui", "Yes"), &dialog);
        yes->setDefault(true);
        row->addWidget(cancel);
        row->addWidget(yes);
        column->addLayout(row);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
        return dialog.exec() == QDialog::Accepted;
    }
};

} // namespace

std::shared_ptr<FilePrompts> nativeFilePrompts() { return std::make_shared<NativeFilePrompts>(); }

} // namespace lumetra
