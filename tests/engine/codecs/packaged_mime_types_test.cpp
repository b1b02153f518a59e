#include "codecs/image_types.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace lumetra;

// The desktop entry and the AppStream metadata announce the MIME types of packaging/mime-types.txt:
// every extension the program opens must be there, under the name the MIME database gives it, or
// the file manager would not offer the program for those files.
TEST(PackagedMimeTypes, CoverEveryExtensionTheProgramOpens)
{
    QFile list(QStringLiteral(LUMETRA_TEST_DATA "/../../packaging/mime-types.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> typeOf;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        typeOf.insert(fields[0], fields[1]);
    }
    QStringList opened = imageExtensions();
    opened << QStringLiteral("ora"); // projects open wherever pictures do
    const QMimeDatabase database;
    for (const QString &extension : opened) {
        SCOPED_TRACE(extension.toStdString());
        ASSERT_TRUE(typeOf.contains(extension)) << "add its MIME type to packaging/mime-types.txt";
        const QMimeType known = database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
        // A type this system's database does not know yet (Samsung's raw files) keeps the name
        // newer databases give it.
        if (!known.isDefault())
            EXPECT_EQ(typeOf.value(extension).toStdString(), known.name().toStdString());
    }
}
