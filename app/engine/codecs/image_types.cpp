/*
 * Tests a path's text for an image extension, by looking up what follows the last dot in one fixed
 * list.
 */
#include "codecs/image_types.h"

namespace lumetra {

const QStringList &imageExtensions()
{
    static const QStringList list{
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("webp"),
        QStringLiteral("bmp"),  QStringLiteral("gif"),  QStringLiteral("ico"),  QStringLiteral("heic"),
        QStringLiteral("heif"), QStringLiteral("hif"),  QStringLiteral("avif"), QStringLiteral("jxl"),
        QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("dng"),  QStringLiteral("cr2"),
        QStringLiteral("cr3"),  QStringLiteral("nef"),  QStringLiteral("arw"),  QStringLiteral("raf"),
        QStringLiteral("orf"),  QStringLiteral("rw2"),  QStringLiteral("pef"),  QStringLiteral("srw")};
    return list;
}

bool isImagePath(const QString &path)
{
    // Both separators count, so Windows paths behave the same on every system.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // Without a separator slash is -1, so the whole path is the name. Cutting the directories off
    // first keeps "shots.png/readme" from matching through its folder.
    const QStringView name = QStringView(path).mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // "a.JPG" is looked up as "jpg"; a name ending in a dot gives an empty string, which isn't
    // listed.
    return imageExtensions().contains(name.mid(dot + 1).toString().toLower());
}

} // namespace lumetra
