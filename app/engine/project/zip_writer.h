#pragma once
// A minimal zip writer: stored and deflate entries, in the order added, laid out as chunks that
// share the entries' bytes (a layer's encoded picture is never copied into one big buffer).

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace lumetra {

class ZipWriter {
public:
    enum class Method { stored, deflate };

    // Throws WriteError when the archive would need zip64 (an entry or the whole beyond 4 GiB).
    void add(const QString &name, const QByteArray &bytes, Method method);
    // The whole archive: local headers and data in order, then the central directory.
    QByteArrayList finish();

private:
    struct Entry {
        QByteArray name;
        quint32 crc;
        quint32 compressedSize;
        quint32 size;
        quint16 method;
        quint32 offset;
    };
    QByteArrayList m_chunks;
    QList<Entry> m_entries;
    qint64 m_offset = 0;
};

} // namespace lumetra
