/*
 * Finds a version by searching raw bytes for a UTF-16LE key, without parsing the executable's
 * format. ownVersion supplies the program's file and productVersionIn does the search.
 */
#include "platform/version_info.h"

#include <QCoreApplication>
#include <QFile>

namespace lumetra::platform {

namespace {

// Built at run time so this library never carries the pattern itself.
QByteArray recordPattern()
{
    // Each letter takes two bytes, low byte first, and a two-byte terminator follows: 14 letters
    // give 30 bytes.
    QByteArray pattern;
    for (char c : QByteArrayLiteral("ProductVersion")) {
        pattern.append(c);
        pattern.append('\0');
    }
    pattern.append(2, '\0');
    return pattern;
}

} // namespace

std::optional<QString> productVersionIn(const QByteArray &bytes)
{
    const QByteArray pattern = recordPattern();
    const qsizetype size = bytes.size();
    qsizetype at = -1;
    // A match at an odd offset is not aligned on UTF-16 units, so the search resumes one byte
    // later.
    for (qsizetype from = 0; (at = bytes.indexOf(pattern, from)) >= 0; from = at + 1) {
        if (at % 2 == 0)
            break;
    }
    if (at < 0)
        return std::nullopt;

    // Skips zero padding between the key and its value, two bytes at a time to stay aligned.
    qsizetype pos = at + pattern.size();
    while (pos + 1 < size && bytes[pos] == 0 && bytes[pos + 1] == 0)
        pos += 2;
    QString text;
    while (pos + 1 < size && !(bytes[pos] == 0 && bytes[pos + 1] == 0)) {
        // The uchar casts stop bytes above 0x7F from sign-extending into the other half.
        text.append(QChar(char16_t(uchar(bytes[pos]) | (uchar(bytes[pos + 1]) << 8))));
        pos += 2;
    }
    // "1.4.0+abc" becomes "1.4.0".
    const qsizetype plus = text.indexOf(QLatin1Char('+'));
    return (plus >= 0 ? text.left(plus) : text).trimmed();
}

std::optional<QString> ownVersion()
{
    QFile file(QCoreApplication::applicationFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return productVersionIn(file.readAll());
}

} // namespace lumetra::platform
