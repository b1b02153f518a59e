/*
 * Builds a zip archive in memory as a list of byte chunks. Adding an entry checksums and
 * optionally compresses its bytes, queues a local header and the data, and remembers where that
 * header starts. Finishing turns the remembered entries into the central directory and end record,
 * so it comes after the last add.
 */
#include "project/zip_writer.h"

#include "codecs/image_encoder.h"
#include "project/zip_format.h"

#include <limits>
#include <zlib.h>

namespace lumetra {

namespace {

QByteArray deflateRaw(const QByteArray &bytes)
{
    z_stream stream{};
    // Negative window bits give a raw deflate stream, without zlib's own header and checksum,
    // which is the form a zip entry holds.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw WriteError("could not start the zip compressor");
    // The bound is asked for once the parameters are set; with that much room a single Z_FINISH
    // call can complete the stream, so a result other than Z_STREAM_END is an error.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw WriteError("could not compress a zip entry");
    out.truncate(qsizetype(stream.total_out));
    return out;
}

constexpr qint64 kMax32 = std::numeric_limits<quint32>::max();

} // namespace

void ZipWriter::add(const QString &name, const QByteArray &bytes, Method method)
{
    // A 32-bit field of all ones is zip64's marker, so 4294967295 itself is refused too. The check
    // also lets the casts of bytes.size() and m_offset below keep their full value.
    if (bytes.size() >= kMax32 || m_offset >= kMax32)
        throw WriteError("the project is larger than 4 GiB, which the file format cannot hold");
    Entry entry;
    entry.name = name.toUtf8();
    entry.crc = quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()),
                              uInt(bytes.size())));
    entry.size = quint32(bytes.size());
    entry.offset = quint32(m_offset);
    QByteArray data = bytes;
    entry.method = zip::kStored;
    if (method == Method::deflate) {
        data = deflateRaw(bytes);
        entry.method = zip::kDeflate;
    }
    entry.compressedSize = quint32(data.size());

    QByteArray header;
    zip::put32(header, zip::kLocalSignature);
    zip::put16(header, 20); // version needed: 2.0
    zip::put16(header, zip::kUtf8Flag);
    zip::put16(header, entry.method);
    zip::put16(header, 0); // time
    zip::put16(header, 0x21); // date: 1980-01-01
    zip::put32(header, entry.crc);
    zip::put32(header, entry.compressedSize);
    zip::put32(header, entry.size);
    zip::put16(header, quint16(entry.name.size()));
    zip::put16(header, 0); // no extra field: the mimetype must sit at a fixed offset
    header.append(entry.name);
    m_chunks << header << data;
    // Moves to where the next local header will start: 30 fixed bytes, the name and the data, so
    // an 8-byte name with 16 stored bytes advances it by 54.
    m_offset += header.size() + data.size();
    m_entries.push_back(entry);
}

QByteArrayList ZipWriter::finish()
{
    QByteArray directory;
    for (const Entry &entry : std::as_const(m_entries)) {
        zip::put32(directory, zip::kCentralSignature);
        zip::put16(directory, 20); // made by: 2.0
        zip::put16(directory, 20);
        zip::put16(directory, zip::kUtf8Flag);
        zip::put16(directory, entry.method);
        zip::put16(directory, 0);
        zip::put16(directory, 0x21);
        zip::put32(directory, entry.crc);
        zip::put32(directory, entry.compressedSize);
        zip::put32(directory, entry.size);
        zip::put16(directory, quint16(entry.name.size()));
        zip::put16(directory, 0); // extra
        zip::put16(directory, 0); // comment
        zip::put16(directory, 0); // disk
        zip::put16(directory, 0); // internal attributes
        zip::put32(directory, 0); // external attributes
        zip::put32(directory, entry.offset);
        directory.append(entry.name);
    }
    // Taken before the end record goes into the same buffer, because that record states the size
    // of the directory alone.
    const qint64 directorySize = directory.size();
    if (m_offset + directorySize >= kMax32 || m_entries.size() >= 0xFFFF)
        throw WriteError("the project is larger than 4 GiB, which the file format cannot hold");
    zip::put32(directory, zip::kEndSignature);
    zip::put16(directory, 0);
    zip::put16(directory, 0);
    zip::put16(directory, quint16(m_entries.size()));
    zip::put16(directory, quint16(m_entries.size()));
    zip::put32(directory, quint32(directorySize));
    // m_offset is just past the last entry's data, which is where the directory chunk lands.
    zip::put32(directory, quint32(m_offset));
    zip::put16(directory, 0); // comment
    QByteArrayList chunks = m_chunks;
    chunks << directory;
    return chunks;
}

} // namespace lumetra
