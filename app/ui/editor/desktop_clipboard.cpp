#include "ui/editor/desktop_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUuid>

namespace lumetra {

namespace {

const QString kPng = QStringLiteral("image/png");

// This run's mark: another instance of the program is another program here.
const QByteArray &runMark()
{
    static const QByteArray mark = QUuid::createUuid().toByteArray();
    return mark;
}

// Our copy: the image for programs that take one, and PNG bytes made only if someone asks.
class CopiedPicture : public QMimeData {
public:
    explicit CopiedPicture(const QImage &image)
    {
        setImageData(image);
        setData(DesktopClipboard::ownFormat(), runMark());
    }

    QStringList formats() const override
    {
        QStringList all = QMimeData::formats();
        if (!all.contains(kPng))
            all.prepend(kPng);
        return all;
    }
    bool hasFormat(const QString &mimeType) const override { return mimeType == kPng || QMimeData::hasFormat(mimeType); }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType != kPng)
            return QMimeData::retrieveData(mimeType, type);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(imageData()).save(&buffer, "PNG");
        return bytes;
    }
};

bool isOurs(const QMimeData &data)
{
    return data.hasFormat(DesktopClipboard::ownFormat()) && data.data(DesktopClipboard::ownFormat()) == runMark();
}

} // namespace

QString DesktopClipboard::ownFormat() { return QStringLiteral("application/x-orvel-lumetra-copy"); }

DesktopClipboard::DesktopClipboard(std::function<void()> changed, QObject *parent)
    : QObject(parent), m_changed(std::move(changed))
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        refresh();
        if (m_changed)
            m_changed();
    });
    refresh();
}

void DesktopClipboard::put(const Image &image)
{
    QGuiApplication::clipboard()->setMimeData(new CopiedPicture(image.qimage()));
    refresh(); // some platforms tell the change later, or not at all for our own data
}

void DesktopClipboard::refresh()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    m_foreign = data && !isOurs(*data) && (data->hasImage() || data->hasFormat(kPng));
}

Image DesktopClipboard::foreignImage() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || isOurs(*data))
        return Image();
    QImage picture;
    if (data->hasImage())
        picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull() && data->hasFormat(kPng))
        picture = QImage::fromData(data->data(kPng), "PNG");
    return Image(picture);
}

} // namespace lumetra
