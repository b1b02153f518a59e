#include "ui/toolkit_translation.h"

#include "settings/settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace lumetra {

namespace {

// Qt's translations are installed by the system (Debian's qt6-translations-l10n); without them the
// toolkit stays in English and says so once.
class ToolkitTranslation : public QObject {
public:
    explicit ToolkitTranslation(QObject *parent) : QObject(parent)
    {
        connect(&Settings::instance(), &Settings::changed, this, &ToolkitTranslation::follow);
        follow();
    }

private:
    void follow()
    {
        const QString lang = Settings::instance().lang;
        if (lang == m_shown)
            return;
        m_shown = lang;
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
        if (lang == QLatin1String("en"))
            return; // the toolkit's own language
        if (!m_translator.load(QStringLiteral("qtbase_") + lang, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            qWarning("the toolkit's %s texts are not installed: its dialogs stay in English", qPrintable(lang));
            return;
        }
        m_installed = QCoreApplication::installTranslator(&m_translator);
    }

    QTranslator m_translator;
    QString m_shown;
    bool m_installed = false;
};

} // namespace

void followInterfaceLanguage(QObject *parent) { new ToolkitTranslation(parent); }

} // namespace lumetra
