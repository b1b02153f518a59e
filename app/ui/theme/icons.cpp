/*
 * Registers the icon font on first need and draws its glyphs as one-character text. Painting and
 * font creation both go through iconFontFamily, so no set-up call has to come first.
 */
#include "ui/theme/icons.h"

#include "resources/assets.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>

namespace lumetra::icons {

namespace {
// Empty until the font has loaded, which makes it the loaded flag of registerIconFont as well.
QString &family()
{
    static QString name;
    return name;
}
} // namespace

bool registerIconFont()
{
    // Only success is remembered: after a failure the name stays empty and the next call tries
    // again.
    if (!family().isEmpty())
        return true;
    const int id = QFontDatabase::addApplicationFont(assetPath(QStringLiteral("assets/icons/MaterialIcons-Regular.ttf")));
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    family() = families.first();
    return true;
}

QString iconFontFamily()
{
    registerIconFont();
    return family();
}

QFont iconFont(qreal pixelSize)
{
    QFont font(iconFontFamily());
    // QFont needs a pixel size above zero: 0.4 rounds to 0 and is raised to 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setStyleStrategy(QFont::NoFontMerging); // a missing glyph must not borrow a letter
    return font;
}

void paintIcon(QPainter &painter, const QRectF &box, char16_t codePoint, const QColor &color, qreal pixelSize)
{
    if (iconFontFamily().isEmpty())
        return;
    painter.save();
    painter.setFont(iconFont(pixelSize));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, QString(QChar(codePoint)));
    painter.restore();
}

QIcon icon(char16_t codePoint, const QColor &color, int pixelSize)
{
    const qreal ratio = 2.0; // sharp on high-density screens too
    // A 24 px icon gets 48 × 48 real pixels, while the painter below still works in 24 × 24 units.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintIcon(painter, QRectF(0, 0, pixelSize, pixelSize), codePoint, color, pixelSize);
    painter.end();
    return QIcon(pixmap);
}

} // namespace lumetra::icons
