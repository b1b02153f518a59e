#pragma once
// The few zip constants and little-endian helpers the reader and the writer share.

#include <QByteArray>
#include <QtGlobal>

namespace lumetra::zip {

constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kZip64LocatorSignature = 0x07064b50;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflate = 8;
constexpr quint16 kUtf8Flag = 0x0800;
constexpr quint16 kEncryptedFlag = 0x0001;
constexpr int kLocalHeaderSize = 30;
constexpr int kCentralHeaderSize = 46;
constexpr int kEndSize = 22;

inline void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}
inline void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}
// Callers check that the bytes are there.
inline quint16 get16(const char *p) { return quint16(uchar(p[0]) | uchar(p[1]) << 8); }
inline quint32 get32(const char *p) { return quint32(get16(p)) | quint32(get16(p + 2)) << 16; }

} // namespace lumetra::zip
