/*
 * Carries pictures between the editor and the system clipboard, and tells this run's copies from
 * pictures put there by others. put() offers a CopiedPicture bearing the run's mark; refresh()
 * looks for that mark and keeps the answer in m_foreign, after each put() and each change signal.
 * foreignImage() does not rely on that answer: it reads the clipboard again, returns an empty
 * Image when there is no data or the data is ours, and throws when no picture can be had.
 */
#include "ui/editor/desktop_clipboard.h"

#include "codecs/image_decoder.h"
#include "settings/localized.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QRegularExpression>
#include <QUuid>
#include <optional>

namespace lumetra {

namespace {

const QString kPng = QStringLiteral("image/png");

// This run's mark: another instance of the program is another program here.
const QByteArray &runMark()
{
    // Created once per process, so all copies of a run share it and a second instance gets
    // another.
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
        // PNG is never stored, so both formats() and hasFormat() have to announce it, or readers
        // would not ask for it.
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
        // Encoding happens at each request, from the image stored by the constructor.
        qvariant_cast<QImage>(imageData()).save(&buffer, "PNG");
        return bytes;
    }
};

bool isOurs(const QMimeData &data)
{
    // The format alone is not enough: another instance offers it too, with a different mark.
    return data.hasFormat(DesktopClipboard::ownFormat()) && data.data(DesktopClipboard::ownFormat()) == runMark();
}

} // namespace

QString DesktopClipboard::ownFormat() { return QStringLiteral("application/x-orvel-lumetra-copy"); }

DesktopClipboard::DesktopClipboard(std::function<void()> changed, QObject *parent)
    : QObject(parent), m_changed(std::move(changed))
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // Refreshed before the callback, which may ask hasForeignImage().
        refresh();
        if (m_changed)
            m_changed();
    });
    refresh();
}

void DesktopClipboard::put(const Image &image)
{
    // The clipboard takes ownership of the new object.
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
    // Bytes go through our own decoder, which takes pictures as large as those we open from files
    // (the toolkit's conversion stops at 128 MB, about 5800 × 5800).
    QStringList formats = data->formats().filter(QRegularExpression(QStringLiteral("^image/")));
    // Removed and put back in front, so PNG is tried first and only once.
    formats.removeAll(kPng);
    if (data->hasFormat(kPng))
        formats.prepend(kPng);
    std::optional<QString> problem;
    for (const QString &format : formats) {
        const QByteArray bytes = data->data(format);
        if (bytes.isEmpty())
            continue;
        QBuffer buffer;
        buffer.setData(bytes);
        // Asks for the size before the full decode. A size that cannot be read comes back as -1 by
        // -1, passes the test below and leaves the decision to the decoder.
        const QSize announced = QImageReader(&buffer).size();
        if (announced.width() > kMaxImageSide || announced.height() > kMaxImageSide)
            throw pictureTooLargeToPaste(announced);
        try {
            return decodeBytes(bytes);
        } catch (const DecodeError &error) {
            // A failed format does not end the search; if all fail, the last reason is the one
            // reported.
            problem = QString::fromUtf8(error.what());
        }
    }
    if (data->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        if (!picture.isNull())
            return Image(picture);
    }
    if (problem)
        throw PasteRefusedError(localized(QStringLiteral("Impossible de coller cette image : "),
                                          QStringLiteral("Could not paste this picture: ")) +
                                *problem);
    throw PasteRefusedError(localized(QStringLiteral("Impossible de lire l'image du presse-papiers."),
                                      QStringLiteral("Could not read the picture on the clipboard.")));
}

} // namespace lumetra
