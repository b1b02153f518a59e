#pragma once
// The row of thumbnails under the viewer's picture: one entry per file, drawn only when on screen,
// the current one framed in the accent colour. A click picks an entry.

#include "ui/viewer/thumbnail_loader.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QPropertyAnimation>

namespace lumetra {

class ThumbnailStrip : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 84;
    static constexpr int kPadding = 6;
    static constexpr int kEntryWidth = 86;
    static constexpr int kPitch = 92; // entry plus the gap to its right

    ThumbnailStrip(ThumbnailLoader::Decoder decoder, QColor accent, QWidget *parent = nullptr);

    void setFiles(const QStringList &files, int current);
    void setCurrent(int current);
    void setAccent(const QColor &accent);
    // Scrolls so the current entry sits near the left third, animated.
    void scrollToCurrent();
    ThumbnailLoader &loader() { return m_loader; }

signals:
    void picked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateRange();
    QRectF entryRect(int index) const;
    void dropOffscreenRequests();

    ThumbnailLoader m_loader;
    QColor m_accent;
    QStringList m_files;
    int m_current = 0;
    QPropertyAnimation m_scroll;
};

} // namespace lumetra
