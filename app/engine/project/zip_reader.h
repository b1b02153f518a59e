#pragma once
// A minimal zip reader over bytes already in memory: stored and deflate entries only, every offset
// and size checked against the bytes before use, every entry inflated no further than the size it
// declares and that size capped by the caller. Encrypted entries, zip64 and multi-disk archives
// are refused. Nothing is ever written to disk.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace lumetra {

// What is wrong with the archive, in one line.
class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZipReader {
public:
    // Reads the central directory; throws ZipError when the bytes are not a zip we can read.
    explicit ZipReader(QByteArray bytes, int maxEntries = 10000);

    // Entry names in archive order.
    const QStringList &names() const { return m_names; }
    bool contains(const QString &name) const { return m_entries.contains(name); }
    // The size the entry declares once extracted, or -1 when there is no such entry.
    qint64 declaredSize(const QString &name) const;
    // The entry's bytes, checked against its CRC. Throws ZipError when it is missing, larger than
    // maxBytes, damaged or in a form we do not read.
    QByteArray read(const QString &name, qint64 maxBytes) const;
    // The first bytes of the entry (all of it when it is shorter), inflating no more than that:
    // enough to tell what it holds before paying for the whole. Not checked against its CRC.
    QByteArray readStart(const QString &name, qint64 bytes) const;

private:
    struct Entry {
        quint16 flags;
        quint16 method;
        quint32 crc;
        quint32 compressedSize;
        quint32 size;
        quint32 localOffset;
    };
    // The entry's compressed bytes, after every check of its place in the archive and its form.
    const char *dataOf(const QString &name, const Entry &entry) const;

    QByteArray m_bytes;
    QHash<QString, Entry> m_entries;
    QStringList m_names;
};

} // namespace lumetra
