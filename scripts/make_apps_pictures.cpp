// Draws the side pictures (assets/sidebar/side.jpg, side_en.jpg), the apps button pictures
// (assets/apps/button.png, button_en.png) and the eight application icons (assets/apps/<id>.png).
// Run once from the repository root after changing it:
//   g++ -std=c++20 -fPIC scripts/make_apps_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_apps_pictures
//   QT_QPA_PLATFORM=offscreen ./make_apps_pictures

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace {

// Registers a font file with Qt and returns the first family name found in it, which is what QFont
// needs. The path is relative, so the working directory must be the repository root; a file that
// can't be loaded gives id -1, and the name Sans is used instead.
QString family(const QString &file)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("assets/fonts/") + file);
    return id < 0 ? QStringLiteral("Sans") : QFontDatabase::applicationFontFamilies(id).value(0);
}

// Sizes are in pixels, not points, so the text fits the fixed picture coordinates whatever the
// screen resolution; a fractional px is cut down to a whole number.
QFont font(const QString &fam, double px, int weight = QFont::Normal)
{
    QFont f(fam);
    f.setPixelSize(int(px));
    f.setWeight(QFont::Weight(weight));
    return f;
}

// The lens ring and spark of the logo, centred on c with radius r.
void drawMark(QPainter &p, QPointF c, double r, double alpha = 1)
{
    p.save();
    p.setOpacity(alpha);
    QLinearGradient mark(c - QPointF(r, r), c + QPointF(r, r));
    mark.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    mark.setColorAt(1, QColor(0xFF, 0xE7, 0xB0));
    // The pen is centred on the circle, so the ring reaches 1.15 r from c: with r = 30 it is 9
    // wide and extends 34.5 out.
    p.setPen(QPen(QBrush(mark), r * 0.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 60° and sweeping 300° leaves the gap between 0° and 60°, at the upper right.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 60 * 16, 300 * 16);
    QPainterPath spark;
    for (int i = 0; i < 8; ++i) {
        // Eight points 45° apart, starting straight up because of the - π/2, alternate between a
        // long and a short radius to make a four-pointed star: with r = 30 the tips lie at 19.8
        // and the notches at 4.8.
        const double a = i * M_PI / 4 - M_PI / 2, d = i % 2 == 0 ? r * 0.66 : r * 0.16;
        const QPointF pt(c.x() + d * std::cos(a), c.y() + d * std::sin(a));
        i == 0 ? spark.moveTo(pt) : spark.lineTo(pt);
    }
    spark.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawPath(spark);
    p.restore();
}

// A small landscape photo: sky, sun, two hills.
void drawPhoto(QPainter &p, const QRectF &r, QColor sky1, QColor sky2, QColor hill)
{
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, 10, 10);
    p.setClipPath(clip);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, sky1);
    sky.setColorAt(1, sky2);
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD8, 0x7A));
    // Both radii derive from the width, which keeps the sun round in a photo that is wider than
    // high: 24.3 for a width of 270.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.7, r.top() + r.height() * 0.35), r.width() * 0.09, r.width() * 0.09);
    QPainterPath hills;
    hills.moveTo(r.bottomLeft());
    hills.lineTo(r.left(), r.top() + r.height() * 0.7);
    hills.quadTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.45, r.left() + r.width() * 0.55,
                 r.top() + r.height() * 0.72);
    hills.quadTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.55, r.right(), r.top() + r.height() * 0.68);
    hills.lineTo(r.bottomRight());
    hills.closeSubpath();
    p.setBrush(hill);
    p.drawPath(hills);
    // The clip has to go before the frame is drawn: the 3-wide pen straddles the edge of r, and
    // clipping would cut off its outer half. The pen and brush set after this stay on the painter
    // for the caller.
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 10, 10);
}

// Paints back to front: background, glow, tilted photos, word, then logo and captions. The opaque
// RGB32 format suits the JPEG it is saved as, which has no alpha channel.
QImage sidePicture(bool english, const QString &sans, const QString &script)
{
    const int w = 432, h = 600;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, w, h);
    bg.setColorAt(0, QColor(0x2A, 0x12, 0x5C));
    bg.setColorAt(0.55, QColor(0x5B, 0x2B, 0xC9));
    bg.setColorAt(1, QColor(0x0F, 0x8C, 0xA8));
    p.fillRect(image.rect(), bg);
    QRadialGradient light(QPointF(340, 90), 260);
    light.setColorAt(0, QColor(255, 200, 120, 110));
    // Past the radius of 260 the gradient continues with this last stop, whose alpha is 0, so
    // filling the whole picture leaves the rest of the background as it was.
    light.setColorAt(1, QColor(255, 200, 120, 0));
    p.fillRect(image.rect(), light);

    // Three stacked layers, the top one carrying styled text.
    p.save();
    // Moving the origin first makes the rotations turn around this point. They add up: the photos
    // end up at -9°, -3° and 4°, and the word shares the 4° of the top one.
    p.translate(216, 250);
    p.rotate(-9);
    drawPhoto(p, QRectF(-150, -105, 270, 180), QColor(0x3C, 0x2A, 0x8A), QColor(0xB0, 0x5C, 0xC8), QColor(0x1E, 0x14, 0x4A));
    p.rotate(6);
    drawPhoto(p, QRectF(-135, -95, 270, 180), QColor(0x2E, 0x7C, 0xD8), QColor(0xF4, 0xB8, 0x8C), QColor(0x1F, 0x5E, 0x4C));
    p.rotate(7);
    drawPhoto(p, QRectF(-120, -80, 270, 180), QColor(0x48, 0xA8, 0xF0), QColor(0xFF, 0xD6, 0xA8), QColor(0x2E, 0x7D, 0x4F));
    p.setFont(font(script, 46));
    QPainterPath word;
    word.addText(-70, 60, p.font(), english ? QStringLiteral("Shine") : QStringLiteral("Sublime"));
    p.setPen(QPen(QColor(0x5A, 0x1E, 0x9E), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The stroke goes first and the white fill over it, which hides the inner half of the 5-wide
    // line and leaves a violet rim of about 2.5 around the letters.
    p.drawPath(word);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(word);
    p.restore();

    drawMark(p, QPointF(216, 430), 30);
    p.setPen(Qt::white);
    p.setFont(font(sans, 34, QFont::Bold));
    p.drawText(QRectF(0, 468, w, 44), Qt::AlignCenter, QStringLiteral("ORVEL LUMETRA"));
    p.setPen(QColor(255, 255, 255, 210));
    p.setFont(font(sans, 19));
    p.drawText(QRectF(20, 516, w - 40, 60), Qt::AlignCenter | Qt::TextWordWrap,
               english ? QStringLiteral("View, layer and edit your pictures")
                       : QStringLiteral("Visionnez, superposez et retouchez vos images"));
    return image;
}

QImage appsButton(bool english, const QString &sans)
{
    const int w = 432, h = 156;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, w, h);
    bg.setColorAt(0, QColor(0xE1, 0x06, 0x00));
    bg.setColorAt(1, QColor(0x7A, 0x0A, 0x12));
    p.fillRect(image.rect(), bg);
    // A grid of nine tiles, the suite.
    const QColor tiles[9] = {QColor(255, 255, 255), QColor(255, 214, 160), QColor(255, 255, 255),
                             QColor(255, 214, 160), QColor(255, 255, 255), QColor(255, 214, 160),
                             QColor(255, 255, 255), QColor(255, 214, 160), QColor(255, 255, 255)};
    for (int i = 0; i < 9; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(tiles[i]);
        // Column i % 3 and row i / 3 step by 32 for tiles of 24, leaving gaps of 8; the last tile,
        // i = 8, starts at (98, 94) and ends at (122, 118).
        p.drawRoundedRect(QRectF(34 + (i % 3) * 32, 30 + (i / 3) * 32, 24, 24), 6, 6);
    }
    p.setPen(Qt::white);
    p.setFont(font(sans, 30, QFont::Bold));
    p.drawText(QRectF(150, 28, w - 166, 60), Qt::AlignLeft | Qt::AlignVCenter,
               english ? QStringLiteral("All ORVEL apps") : QStringLiteral("Les apps ORVEL"));
    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(font(sans, 20));
    p.drawText(QRectF(150, 82, w - 166, 44), Qt::AlignLeft | Qt::AlignVCenter,
               english ? QStringLiteral("Free on the Store  ›") : QStringLiteral("Gratuites sur le Store  ›"));
    return image;
}

// An application icon: a rounded tile in two colours with a white glyph drawn by draw (on 128 × 128).
QImage appIcon(QColor from, QColor to, const std::function<void(QPainter &)> &draw)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 128, 128);
    bg.setColorAt(0, from);
    bg.setColorAt(1, to);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRect(0, 0, 128, 128);
    // Glyphs start from this white outline pen with no fill; a draw function that wants solid
    // shapes sets its own brush.
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and text painting need the application object, so it comes before the first family
    // call.
    QGuiApplication app(argc, argv);
    const QString sans = family(QStringLiteral("LiberationSans-Bold.ttf"));
    // The returned name is not kept: captions at normal weight ask for the face through the name
    // taken from the bold file.
    family(QStringLiteral("LiberationSans-Regular.ttf"));
    const QString script = family(QStringLiteral("GreatVibes-Regular.ttf"));
    bool ok = true;
    // &= does not short-circuit, so after a failed save the remaining pictures are still written
    // and the exit code is 1. save creates no folders: assets/sidebar and assets/apps must exist.
    ok &= sidePicture(false, sans, script).save(QStringLiteral("assets/sidebar/side.jpg"), "JPG", 90);
    ok &= sidePicture(true, sans, script).save(QStringLiteral("assets/sidebar/side_en.jpg"), "JPG", 90);
    ok &= appsButton(false, sans).save(QStringLiteral("assets/apps/button.png"));
    ok &= appsButton(true, sans).save(QStringLiteral("assets/apps/button_en.png"));

    ok &= appIcon(QColor(0x8A, 0x3F, 0xFC), QColor(0x00, 0xA3, 0xA3), [](QPainter &p) { drawMark(p, {64, 64}, 34); })
              .save(QStringLiteral("assets/apps/lumetra.png"));
    ok &= appIcon(QColor(0xFF, 0xB3, 0x00), QColor(0xF5, 0x7C, 0x00), [](QPainter &p) {
              p.drawRoundedRect(QRectF(32, 24, 64, 80), 8, 8); // a notebook page with lines
              for (int y : {48, 64, 80})
                  p.drawLine(46, y, 82, y);
          }).save(QStringLiteral("assets/apps/nota.png"));
    ok &= appIcon(QColor(0xFF, 0x2D, 0x80), QColor(0x9C, 0x27, 0xB0), [](QPainter &p) {
              p.drawLine(52, 88, 52, 34); // two quavers joined by a beam
              p.drawLine(88, 80, 88, 28);
              p.drawLine(52, 34, 88, 28);
              p.setBrush(Qt::white);
              // The head's right edge, 42 + 11 = 53, meets its stem at x = 52; the second head
              // does the same at 89 and 88.
              p.drawEllipse(QPointF(42, 90), 11, 9);
              p.drawEllipse(QPointF(78, 82), 11, 9);
          }).save(QStringLiteral("assets/apps/cadenza.png"));
    ok &= appIcon(QColor(0x23, 0x23, 0x2B), QColor(0xE1, 0x06, 0x00), [](QPainter &p) {
              p.setBrush(Qt::white); // a play triangle
              p.drawPolygon(QPolygonF({{48, 36}, {94, 64}, {48, 92}}));
          }).save(QStringLiteral("assets/apps/vidora.png"));
    ok &= appIcon(QColor(0x8D, 0x6E, 0x63), QColor(0x4E, 0x34, 0x2E), [](QPainter &p) {
              p.drawRoundedRect(QRectF(28, 44, 72, 56), 6, 6); // a box with a zip
              p.drawLine(28, 44, 40, 28);
              p.drawLine(100, 44, 88, 28);
              p.drawLine(40, 28, 88, 28);
              p.drawLine(64, 52, 64, 60);
              p.drawLine(64, 72, 64, 80);
          }).save(QStringLiteral("assets/apps/archiva.png"));
    ok &= appIcon(QColor(0x26, 0x32, 0x38), QColor(0x00, 0x89, 0x7B), [](QPainter &p) {
              p.drawPolyline(QPolygonF({{48, 42}, {28, 64}, {48, 86}})); // angle brackets around a slash
              p.drawPolyline(QPolygonF({{80, 42}, {100, 64}, {80, 86}}));
              // The slash has its midpoint at (64, 64), the centre about which the two brackets
              // mirror each other.
              p.drawLine(70, 36, 58, 92);
          }).save(QStringLiteral("assets/apps/scriptor.png"));
    ok &= appIcon(QColor(0x00, 0xB0, 0xFF), QColor(0x30, 0x4F, 0xFE), [](QPainter &p) {
              for (QPointF c : {QPointF(30, 30), QPointF(98, 30), QPointF(98, 98), QPointF(30, 98)}) {
                  // The signs point the 18-long arms inwards: for the corner (98, 30), sx = -1 and
                  // sy = 1 give the points (98, 48), (98, 30), (80, 30).
                  const double sx = c.x() < 64 ? 1 : -1, sy = c.y() < 64 ? 1 : -1; // the corners of a frame
                  p.drawPolyline(QPolygonF({{c.x(), c.y() + 18 * sy}, c, {c.x() + 18 * sx, c.y()}}));
              }
              p.setBrush(Qt::white);
              p.drawEllipse(QPointF(64, 64), 10, 10);
          }).save(QStringLiteral("assets/apps/captura.png"));
    ok &= appIcon(QColor(0x43, 0xA0, 0x47), QColor(0x00, 0x69, 0x5C), [](QPainter &p) {
              p.drawEllipse(QPointF(64, 68), 36, 36); // a stopwatch
              p.drawLine(64, 68, 64, 46);
              p.drawLine(64, 68, 80, 78);
              p.drawLine(56, 22, 72, 22);
          }).save(QStringLiteral("assets/apps/tempora.png"));
    return ok ? 0 : 1;
}
