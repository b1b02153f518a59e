// Draws the program's logo and writes assets/logo.png (256 × 256) and host/orvel_lumetra.ico
// (16 to 256 pixels, PNG-compressed entries). Run once from the repository root after changing it:
//   g++ -std=c++20 -fPIC scripts/make_logo.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_logo
//   QT_QPA_PLATFORM=offscreen ./make_logo

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>
#include <cmath>

namespace {

// A light rounded tile (it must stand out on every accent colour of the title bar) carrying a
// lens ring in a violet-to-teal gradient and a four-pointed spark of light inside it.
QImage drawLogo(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    QLinearGradient tile(0, 0, 256, 256);
    tile.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    tile.setColorAt(1, QColor(0xE9, 0xE3, 0xFA));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 56, 56);

    QLinearGradient mark(40, 40, 216, 216);
    mark.setColorAt(0, QColor(0x8A, 0x3F, 0xFC));
    mark.setColorAt(0.55, QColor(0x2F, 0x6B, 0xFF));
    mark.setColorAt(1, QColor(0x00, 0xA3, 0xA3));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(mark), 26, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(52, 52, 152, 152), 60 * 16, 300 * 16); // open at the top right, where the light enters

    QPainterPath spark;
    const QPointF c(128, 128);
    const double outer = 52, inner = 12;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4 - M_PI / 2;
        const double r = i % 2 == 0 ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
        i == 0 ? spark.moveTo(pt) : spark.lineTo(pt);
    }
    spark.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(mark));
    p.drawPath(spark);

    QRadialGradient glow(QPointF(196, 60), 26);
    glow.setColorAt(0, QColor(0xFF, 0xC1, 0x4D));
    glow.setColorAt(1, QColor(0xFF, 0x9F, 0x1C));
    p.setBrush(glow);
    p.drawEllipse(QPointF(196, 60), 17, 17);
    return image;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeIco(const QString &path, const QList<int> &sizes)
{
    QByteArray header(6, '\0');
    qToLittleEndian<quint16>(1, header.data() + 2);
    qToLittleEndian<quint16>(quint16(sizes.size()), header.data() + 4);
    QByteArray directory;
    QByteArray images;
    quint32 offset = 6 + 16 * sizes.size();
    for (int size : sizes) {
        const QByteArray png = pngOf(drawLogo(size));
        QByteArray entry(16, '\0');
        entry[0] = char(size >= 256 ? 0 : size);
        entry[1] = char(size >= 256 ? 0 : size);
        qToLittleEndian<quint16>(1, entry.data() + 4);  // planes
        qToLittleEndian<quint16>(32, entry.data() + 6); // bits per pixel
        qToLittleEndian<quint32>(quint32(png.size()), entry.data() + 8);
        qToLittleEndian<quint32>(offset + quint32(images.size()), entry.data() + 12);
        directory += entry;
        images += png;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header + directory + images) == header.size() + directory.size() + images.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool png = drawLogo(256).save(QStringLiteral("assets/logo.png"));
    const bool ico = writeIco(QStringLiteral("host/orvel_lumetra.ico"), {16, 24, 32, 48, 64, 128, 256});
    return png && ico ? 0 : 1;
}
