#pragma once
// A small DNG written by hand: an 8-bit RGB preview in the first directory and, in a sub-directory,
// a 16-bit colour-filter array (RGGB) whose camera is linear sRGB (its colour matrix is the one
// from XYZ to linear sRGB), neutral white balance, black at 0 and white at 65535. What the test
// puts in the array is what a developer must show.

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace lumetra::test {

struct TinyDng {
    int width = 64, height = 48;
    // The linear sensor value of a site (0..65535) for its colour: 0 red, 1 green, 2 blue.
    std::function<quint16(int x, int y, int colour)> site;
    int previewWidth = 16, previewHeight = 12;
    quint8 preview[3] = {10, 200, 30}; // the preview's one colour
    QByteArray previewRgb;              // or its pixels, 3 bytes each, row after row
    int orientation = 1;
    bool previewOutsideTheFile = false; // a preview whose data lies past the end of the file
    bool sensorDataCut = false;         // sensor data that starts in the file and runs past its end
};

inline QByteArray tinyDngBytes(const TinyDng &dng)
{
    struct Entry {
        quint16 tag, type;
        quint32 count;
        QByteArray value; // the value's bytes, in the entry when four or fewer
    };
    auto shorts = [](std::initializer_list<quint16> values) {
        QByteArray b;
        for (quint16 v : values) {
            const quint16 le = qToLittleEndian(v);
            b.append(reinterpret_cast<const char *>(&le), 2);
        }
        return b;
    };
    auto longs = [](std::initializer_list<quint32> values) {
        QByteArray b;
        for (quint32 v : values) {
            const quint32 le = qToLittleEndian(v);
            b.append(reinterpret_cast<const char *>(&le), 4);
        }
        return b;
    };
    auto srationals = [](std::initializer_list<double> values) {
        QByteArray b;
        for (double v : values) {
            const qint32 pair[2] = {qToLittleEndian(qint32(v * 10000 + (v < 0 ? -0.5 : 0.5))), qToLittleEndian(10000)};
            b.append(reinterpret_cast<const char *>(pair), 8);
        }
        return b;
    };
    auto text = [](const char *s) { return QByteArray(s, qsizetype(std::strlen(s) + 1)); };
    // Type numbers: 1 byte, 2 ascii, 3 short, 4 long, 5 rational, 10 signed rational.
    auto sizeOf = [](quint16 type) { return type == 3 ? 2 : type == 4 ? 4 : type == 5 || type == 10 ? 8 : 1; };

    QByteArray file("II*\0\0\0\0\0", 8);
    const QByteArray previewPixels = [&] {
        if (!dng.previewRgb.isEmpty())
            return dng.previewRgb;
        QByteArray p;
        for (int i = 0; i < dng.previewWidth * dng.previewHeight; ++i)
            p.append(reinterpret_cast<const char *>(dng.preview), 3);
        return p;
    }();
    QByteArray rawPixels;
    for (int y = 0; y < dng.height; ++y)
        for (int x = 0; x < dng.width; ++x) {
            const int colour = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);
            const quint16 v = qToLittleEndian(dng.site(x, y, colour));
            rawPixels.append(reinterpret_cast<const char *>(&v), 2);
        }
    const quint32 previewAt = quint32(file.size());
    file += previewPixels;
    const quint32 rawAt = quint32(file.size());
    file += rawPixels;

    // Writes a directory (entries sorted by tag) with its out-of-line values; gives its offset.
    auto writeDirectory = [&](std::vector<Entry> entries) -> quint32 {
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
        if (file.size() % 2)
            file.append('\0');
        const quint32 at = quint32(file.size());
        const quint32 valuesAt = at + 2 + quint32(entries.size()) * 12 + 4;
        QByteArray directory = shorts({quint16(entries.size())});
        QByteArray values;
        for (const Entry &e : entries) {
            directory += shorts({e.tag, e.type}) + longs({e.count});
            if (e.value.size() <= 4) {
                directory += e.value + QByteArray(4 - e.value.size(), '\0');
            } else {
                directory += longs({valuesAt + quint32(values.size())});
                values += e.value;
                if (values.size() % 2)
                    values.append('\0');
            }
            Q_ASSERT(e.value.size() == qsizetype(e.count) * sizeOf(e.type));
        }
        directory += longs({0});
        file += directory + values;
        return at;
    };

    const quint32 rawIfd = writeDirectory({
        {254, 4, 1, longs({0})},
        {256, 4, 1, longs({quint32(dng.width)})},
        {257, 4, 1, longs({quint32(dng.height)})},
        {258, 3, 1, shorts({16})},
        {259, 3, 1, shorts({1})},
        {262, 3, 1, shorts({32803})}, // colour-filter array
        {273, 4, 1, longs({dng.sensorDataCut ? rawAt + quint32(rawPixels.size()) : rawAt})},
        {277, 3, 1, shorts({1})},
        {278, 4, 1, longs({quint32(dng.height)})},
        {279, 4, 1, longs({quint32(rawPixels.size())})},
        {284, 3, 1, shorts({1})},
        {33421, 3, 2, shorts({2, 2})},
        {33422, 1, 4, QByteArray("\0\1\1\2", 4)},
        {50714, 4, 1, longs({0})},
        {50717, 4, 1, longs({65535})},
    });
    const quint32 previewOffset = dng.previewOutsideTheFile ? 0x7FFFFF00u : previewAt;
    const quint32 firstIfd = writeDirectory({
        {254, 4, 1, longs({1})},
        {256, 4, 1, longs({quint32(dng.previewWidth)})},
        {257, 4, 1, longs({quint32(dng.previewHeight)})},
        {258, 3, 3, shorts({8, 8, 8})},
        {259, 3, 1, shorts({1})},
        {262, 3, 1, shorts({2})},
        {271, 2, 6, text("Orvel")},
        {272, 2, 5, text("Test")},
        {273, 4, 1, longs({previewOffset})},
        {274, 3, 1, shorts({quint16(dng.orientation)})},
        {277, 3, 1, shorts({3})},
        {278, 4, 1, longs({quint32(dng.previewHeight)})},
        {279, 4, 1, longs({quint32(previewPixels.size())})},
        {284, 3, 1, shorts({1})},
        {330, 4, 1, longs({rawIfd})},
        {50706, 1, 4, QByteArray("\1\4\0\0", 4)},
        {50708, 2, 11, text("Orvel Test")},
        {50721, 10, 9, srationals({3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570})},
        {50728, 5, 3, QByteArray::fromRawData("\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0", 24)},
        {50778, 3, 1, shorts({21})}, // D65
    });
    qToLittleEndian<quint32>(firstIfd, file.data() + 4);
    return file;
}

} // namespace lumetra::test
