// Draws the program's logo and writes assets/logo.png (256 × 256), host/orvel_lumetra.ico (16 to
// 256 pixels, PNG-compressed entries) and the desktop icons under packaging/icons/ (PNG at the
// icon theme's usual sizes, and the same drawing as SVG). Run once from the repository root after
// changing it:
//   g++ -std=c++20 -fPIC scripts/make_logo.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_logo
//   QT_QPA_PLATFORM=offscreen ./make_logo

#include <QBuffer>
#include <QDir>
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

// The drawing of drawLogo in SVG, from the same figures: Qt's arc angles run counter-clockwise
// from three o'clock, so the ring starts at 60° and ends at 0° with SVG's sweep flag off.
QByteArray svgLogo()
{
    QString spark;
    const double outer = 52, inner = 12;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4 - M_PI / 2;
        const double r = i % 2 == 0 ? outer : inner;
        spark += QStringLiteral("%1%2,%3 ").arg(i == 0 ? "M" : "L").arg(128 + r * std::cos(angle), 0, 'f', 2).arg(128 + r * std::sin(angle), 0, 'f', 2);
    }
    const double ring = 76;
    const QString start = QStringLiteral("%1,%2").arg(128 + ring * std::cos(M_PI / 3), 0, 'f', 2).arg(128 - ring * std::sin(M_PI / 3), 0, 'f', 2);
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
               "  <defs>\n"
               "    <linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"256\" y2=\"256\">\n"
               "      <stop offset=\"0\" stop-color=\"#FFFFFF\"/><stop offset=\"1\" stop-color=\"#E9E3FA\"/>\n"
               "    </linearGradient>\n"
               "    <linearGradient id=\"mark\" gradientUnits=\"userSpaceOnUse\" x1=\"40\" y1=\"40\" x2=\"216\" y2=\"216\">\n"
               "      <stop offset=\"0\" stop-color=\"#8A3FFC\"/><stop offset=\"0.55\" stop-color=\"#2F6BFF\"/>"
               "<stop offset=\"1\" stop-color=\"#00A3A3\"/>\n"
               "    </linearGradient>\n"
               "    <radialGradient id=\"glow\" gradientUnits=\"userSpaceOnUse\" cx=\"196\" cy=\"60\" r=\"26\">\n"
               "      <stop offset=\"0\" stop-color=\"#FFC14D\"/><stop offset=\"1\" stop-color=\"#FF9F1C\"/>\n"
               "    </radialGradient>\n"
               "  </defs>\n"
               "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"56\" ry=\"56\" fill=\"url(#tile)\"/>\n"
               "  <path d=\"M%1 A76,76 0 1 0 204,128\" fill=\"none\" stroke=\"url(#mark)\" stroke-width=\"26\" "
               "stroke-linecap=\"round\"/>\n"
               "  <path d=\"%2Z\" fill=\"url(#mark)\"/>\n"
               "  <circle cx=\"196\" cy=\"60\" r=\"17\" fill=\"url(#glow)\"/>\n"
               "</svg>\n")
        .arg(start, spark)
        .toUtf8();
}

bool writeDesktopIcons(const QString &folder, const QList<int> &sizes)
{
    bool ok = true;
    for (int size : sizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        ok = QDir().mkpath(dir) && drawLogo(size).save(dir + QStringLiteral("/example.orvel.Lumetra.png")) && ok;
    }
    const QString scalable = folder + QStringLiteral("/scalable/apps");
    QFile svg(scalable + QStringLiteral("/example.orvel.Lumetra.svg"));
    const QByteArray text = svgLogo();
    return QDir().mkpath(scalable) && svg.open(QIODevice::WriteOnly) && svg.write(text) == text.size() && ok;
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
    const bool desktop = writeDesktopIcons(QStringLiteral("packaging/icons"), {16, 22, 24, 32, 48, 64, 128, 256, 512});
    return png && ico && desktop ? 0 : 1;
}
