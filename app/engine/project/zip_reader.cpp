/*
 * Opens a zip archive held in memory and gives out its entries by name. The constructor finds the
 * end record, walks the central directory and notes where each entry lies; nothing is decompressed
 * until an entry is asked for. Both read methods look the name up, let dataOf check the entry
 * against the archive's bounds, then copy or inflate. A whole read also verifies the checksum, a
 * partial one cannot. Refusals are thrown as ZipError.
 */
#include "project/zip_reader.h"

#include "project/zip_format.h"

#include <zlib.h>

#include <algorithm>

namespace lumetra {

namespace {

[[noreturn]] void fail(const QString &problem) { throw ZipError(problem.toStdString()); }

// The end record lies within the last 22 bytes plus the longest comment.
qsizetype findEnd(const QByteArray &bytes)
{
    // The constructor calls this only with at least kEndSize bytes, so last is never negative. A
    // file of 100000 bytes is searched from 99978 down to 34443, one of 100 bytes from 78 down to
    // 0.
    const qsizetype last = bytes.size() - zip::kEndSize;
    const qsizetype first = qMax<qsizetype>(0, last - 0xFFFF);
    for (qsizetype at = last; at >= first; --at)
        if (zip::get32(bytes.constData() + at) == zip::kEndSignature)
            return at;
    return -1;
}

QByteArray inflateRaw(const char *data, quint32 compressedSize, quint32 size)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    // Negative window bits select raw deflate, the form zip uses: no zlib header and no trailing
    // checksum, which is why read checks the CRC itself.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        fail(QStringLiteral("the decompressor could not start"));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = compressedSize;
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = size;
    // One call over the whole entry: the output can never grow past the declared size.
    int result = inflate(&stream, Z_FINISH);
    // An entry of size 0 has no output room from the start, so a buffer error is not yet proof of
    // damage; the stream gets one more call to reach its end mark.
    if (result == Z_BUF_ERROR && stream.avail_out == 0 && size == 0)
        result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    // Released before the check below, which may throw.
    inflateEnd(&stream);
    // The count must match exactly: after a stream that ends early, the rest of the buffer would
    // be uninitialized memory.
    if (result != Z_STREAM_END || produced != size)
        fail(result == Z_BUF_ERROR && stream.avail_out == 0
                 ? QStringLiteral("an entry holds more than the size it declares")
                 : QStringLiteral("an entry is damaged or cut short"));
    return out;
}

} // namespace

ZipReader::ZipReader(QByteArray bytes, int maxEntries) : m_bytes(std::move(bytes))
{
    const qsizetype end = m_bytes.size() >= zip::kEndSize ? findEnd(m_bytes) : -1;
    if (end < 0)
        fail(QStringLiteral("not a zip archive"));
    const char *e = m_bytes.constData() + end;
    // The zip64 locator is 20 bytes long and sits directly before the end record.
    if (end >= 20 && zip::get32(e - 20) == zip::kZip64LocatorSignature)
        fail(QStringLiteral("zip64 archives are not supported"));
    if (zip::get16(e + 4) != 0 || zip::get16(e + 6) != 0)
        fail(QStringLiteral("archives split over several disks are not supported"));
    const quint16 count = zip::get16(e + 10);
    const quint32 directorySize = zip::get32(e + 12);
    const quint32 directoryOffset = zip::get32(e + 16);
    // Fields with all bits set mean that the real value is kept in a zip64 record.
    if (count == 0xFFFF || directoryOffset == 0xFFFFFFFF)
        fail(QStringLiteral("zip64 archives are not supported"));
    if (count > maxEntries)
        fail(QStringLiteral("the archive has %1 entries (at most %2)").arg(count).arg(maxEntries));
    // Added in 64 bits, since two 32-bit values could wrap: 0xFFFFFFF0 plus 0x20 would come out as
    // 0x10 and pass. The directory must end at or before the end record.
    if (qint64(directoryOffset) + directorySize > end)
        fail(QStringLiteral("the zip directory lies outside the file"));

    qint64 at = directoryOffset;
    const qint64 directoryEnd = qint64(directoryOffset) + directorySize;
    for (int i = 0; i < count; ++i) {
        if (at + zip::kCentralHeaderSize > directoryEnd)
            fail(QStringLiteral("the zip directory is cut short"));
        const char *c = m_bytes.constData() + at;
        if (zip::get32(c) != zip::kCentralSignature)
            fail(QStringLiteral("the zip directory is damaged"));
        // Flags, method, checksum, compressed size, size and local header offset, in the order of
        // Entry's members; the two sizes share a type, so swapping them would still compile.
        Entry entry{zip::get16(c + 8),  zip::get16(c + 10), zip::get32(c + 16),
                    zip::get32(c + 20), zip::get32(c + 24), zip::get32(c + 42)};
        const quint16 nameLength = zip::get16(c + 28);
        // Name, extra field and comment follow the fixed 46 bytes, so an entry with an 8-byte name
        // and nothing else moves on by 54. The bound is checked before the name is read.
        const qint64 next = at + zip::kCentralHeaderSize + nameLength + zip::get16(c + 30) + zip::get16(c + 32);
        if (next > directoryEnd)
            fail(QStringLiteral("the zip directory is cut short"));
        if (entry.size == 0xFFFFFFFF || entry.compressedSize == 0xFFFFFFFF || entry.localOffset == 0xFFFFFFFF)
            fail(QStringLiteral("zip64 archives are not supported"));
        const QString name = QString::fromUtf8(c + zip::kCentralHeaderSize, nameLength);
        if (!m_entries.contains(name)) { // the first of duplicate names wins
            m_entries.insert(name, entry);
            m_names << name;
        }
        at = next;
    }
}

// Gives -1 for a missing entry, as 0 is a valid size. The figure is the directory's claim, not yet
// checked against the data.
qint64 ZipReader::declaredSize(const QString &name) const
{
    const auto found = m_entries.constFind(name);
    return found == m_entries.constEnd() ? -1 : qint64(found->size);
}

// The pointer returned leads into m_bytes, with compressedSize bytes behind it inside the archive.
const char *ZipReader::dataOf(const QString &name, const Entry &entry) const
{
    if (entry.flags & zip::kEncryptedFlag)
        fail(QStringLiteral("\"%1\" is encrypted").arg(name));
    const qint64 local = entry.localOffset;
    if (local + zip::kLocalHeaderSize > m_bytes.size() ||
        zip::get32(m_bytes.constData() + local) != zip::kLocalSignature)
        fail(QStringLiteral("\"%1\" points outside the archive").arg(name));
    const char *l = m_bytes.constData() + local;
    // The lengths come from the local header, as its extra field may differ from the directory's
    // copy. With an 8-byte name and no extra field, the data starts 38 bytes after the header's
    // start.
    const qint64 dataStart = local + zip::kLocalHeaderSize + zip::get16(l + 26) + zip::get16(l + 28);
    if (dataStart + qint64(entry.compressedSize) > m_bytes.size())
        fail(QStringLiteral("\"%1\" is cut short").arg(name));
    // Deflate cannot expand data more than about 1032 times: a larger claim is a lie, refused before
    // anything is allocated for it.
    if (entry.method == zip::kDeflate && qint64(entry.size) > qint64(entry.compressedSize) * 1032 + 1024)
        fail(QStringLiteral("\"%1\" declares more bytes than it can hold").arg(name));
    if (entry.method != zip::kStored && entry.method != zip::kDeflate)
        fail(QStringLiteral("\"%1\" uses a compression method we do not read (%2)").arg(name).arg(entry.method));
    // The bounds check above used compressedSize, while the readers copy by size; for stored data
    // the two must agree.
    if (entry.method == zip::kStored && entry.compressedSize != entry.size)
        fail(QStringLiteral("\"%1\" is damaged").arg(name));
    return m_bytes.constData() + dataStart;
}

QByteArray ZipReader::read(const QString &name, qint64 maxBytes) const
{
    const auto found = m_entries.constFind(name);
    if (found == m_entries.constEnd())
        fail(QStringLiteral("\"%1\" is missing from the archive").arg(name));
    const Entry &entry = *found;
    // Checked before the output buffer is allocated, so maxBytes also limits the memory taken for
    // it.
    if (qint64(entry.size) > maxBytes)
        fail(QStringLiteral("\"%1\" declares %2 bytes (at most %3)").arg(name).arg(entry.size).arg(maxBytes));
    const char *data = dataOf(name, entry);
    QByteArray out;
    if (entry.method == zip::kStored) {
        out = QByteArray(data, qsizetype(entry.size));
    } else {
        try {
            out = inflateRaw(data, entry.compressedSize, entry.size);
        } catch (const ZipError &error) {
            // inflateRaw does not know which entry it works on, so its error is thrown again with
            // the name in front.
            fail(QStringLiteral("\"%1\": %2").arg(name, QString::fromUtf8(error.what())));
        }
    }
    // The checksum covers the uncompressed bytes, so stored and inflated entries share this check.
    const quint32 crc = quint32(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size())));
    if (crc != entry.crc)
        fail(QStringLiteral("\"%1\" is damaged (checksum mismatch)").arg(name));
    return out;
}

// Gives at most the first bytes of an entry. No checksum is compared, since the CRC covers the
// whole entry.
QByteArray ZipReader::readStart(const QString &name, qint64 bytes) const
{
    const auto found = m_entries.constFind(name);
    if (found == m_entries.constEnd())
        fail(QStringLiteral("\"%1\" is missing from the archive").arg(name));
    const Entry &entry = *found;
    const char *data = dataOf(name, entry);
    const quint32 wanted = quint32(std::min<qint64>(bytes, entry.size));
    if (entry.method == zip::kStored)
        return QByteArray(data, qsizetype(wanted));
    QByteArray out(qsizetype(wanted), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        fail(QStringLiteral("the decompressor could not start"));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = entry.compressedSize;
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = wanted;
    // Stops when the buffer is full: no more is inflated than asked for.
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    // A buffer error is accepted when all the wanted bytes came out: the output was simply full.
    if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && produced == wanted))
        fail(QStringLiteral("\"%1\": an entry is damaged or cut short").arg(name));
    // The stream may yield less than wanted without an error; the cut drops the uninitialized
    // tail, so callers must look at the size they get.
    out.truncate(qsizetype(produced));
    return out;
}

} // namespace lumetra
