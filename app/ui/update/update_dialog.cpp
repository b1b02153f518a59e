/*
 * Builds a modal dialog that offers a newer version, with all its wording taken from the offer
 * that updateOffer makes of the name, the two version strings and the language. The constructor
 * stacks the icon, title, text and a row of two buttons, then leaves the rest to signals. Either
 * button ends the dialog through QDialog's own result, rejected or accepted, and only accepting
 * also hands the installer's URL to the callback.
 */
#include "ui/update/update_dialog.h"

#include "update/update_check.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {

constexpr QRgb kOrvelRed = 0xFFE10600;

// A system-update glyph: a phone outline with a downward arrow, 34 logical pixels.
QPixmap updateIcon(qreal dpr)
{
    // The backing store is sized in device pixels and then tagged with the ratio, so the drawing
    // below stays in logical units: at a ratio of 2 it is 68 by 68 pixels, still addressed as 34
    // by 34.
    QPixmap pixmap(QSize(34, 34) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(kOrvelRed), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(QRectF(8, 2.5, 18, 29), 3, 3);
    p.drawLine(QPointF(17, 9), QPointF(17, 21));
    p.drawPolyline(QPolygonF({{12.5, 16.5}, {17, 21}, {21.5, 16.5}}));
    return pixmap;
}

} // namespace

UpdateDialog::UpdateDialog(const QString &displayName, const QString &remote, const QString &own, bool english,
                           QUrl installer, std::function<void(const QUrl &)> openLink, QWidget *parent)
    : QDialog(parent)
{
    const UpdateOffer offer = updateOffer(displayName, remote, own, english);
    setObjectName(QStringLiteral("update-dialog"));
    setWindowTitle(offer.title);
    setModal(true);
    setMinimumWidth(460);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);

    auto *icon = new QLabel(this);
    icon->setPixmap(updateIcon(devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto *title = new QLabel(offer.title, this);
    title->setObjectName(QStringLiteral("update-title"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);

    auto *text = new QLabel(offer.text, this);
    text->setObjectName(QStringLiteral("update-text"));
    text->setWordWrap(true);
    // Keeps QLabel from guessing: text that resembles markup would otherwise be rendered as rich
    // text.
    text->setTextFormat(Qt::PlainText);
    column->addWidget(text);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *later = new QPushButton(offer.later, this);
    later->setObjectName(QStringLiteral("update-later"));
    later->setFlat(true);
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    auto *download = new QPushButton(QStringLiteral("⤓  ") + offer.download, this);
    download->setObjectName(QStringLiteral("update-download"));
    download->setStyleSheet(QStringLiteral("QPushButton { background: #E10600; color: white; border: none;"
                                           " border-radius: 8px; padding: 8px 16px; font-weight: 700; }"));
    // The URL and the callback are captured by value because the constructor's arguments are gone
    // by the time of a click.
    connect(download, &QPushButton::clicked, this, [this, installer, openLink] {
        accept();
        // Only the browser fetches the installer; a failure to start it is ignored.
        if (openLink)
            openLink(installer);
    });
    buttons->addWidget(later);
    buttons->addWidget(download);
    column->addLayout(buttons);
}

} // namespace lumetra
