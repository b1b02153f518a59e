#pragma once
// The photo viewer: one picture of a folder at a time, stepping, zoom, rotation, slideshow,
// full screen, and a hand-over to the editor. Leaving goes through the shell's callbacks.

#include "models/image.h"
#include "ui/viewer/display_cache.h"
#include "ui/viewer/thumbnail_loader.h"
#include "ui/viewer/viewer_callbacks.h"

#include <QSize>
#include <QStringList>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace lumetra {

class ImageView;
class ThumbnailStrip;

// What a page is built with besides its picture; the defaults are the program's.
struct ViewerOptions {
    // Decodes a picture to fill a bound on screen; runs on a worker thread and throws on failure.
    DisplayCache::Decoder decoder;
    // Decodes the whole picture once the view is zoomed past the display one; on a worker thread,
    // throws on failure.
    std::function<Image(const QString &path)> wholeDecoder;
    // The most the pictures decoded ahead may hold.
    qint64 memoryBudgetBytes = DisplayCache::kDefaultBudgetBytes;
    // Decodes a thumbnail within a bound; runs on a worker thread and throws on failure.
    ThumbnailLoader::Decoder thumbnailDecoder;
    int slideshowIntervalMs = 3000;
};

class ViewerPage : public QWidget {
    Q_OBJECT
public:
    ViewerPage(const QString &path, ViewerCallbacks callbacks, QWidget *parent = nullptr);
    ViewerPage(const QString &path, ViewerCallbacks callbacks, ViewerOptions options, QWidget *parent = nullptr);
    ~ViewerPage() override;

    // New parameters from the shell: a different path lists its folder again; the slideshow and
    // full screen stay as they are.
    void setPath(const QString &path);
    // Before the page is first shown: lays it out at the size it is about to have, so the first
    // picture starts decoding now (the program starting on a picture shows its window later).
    void prepareFor(QSize pageSize);

    // Steps through the folder; pictures deleted meanwhile are dropped from it on the way, the
    // next one in the same direction shown instead (towards: +1 onwards, -1 back).
    void go(int step);
    void goTo(int index, int towards = +1);
    void toggleFull();
    void toggleSlideshow();
    void zoomIn();
    void fitToScreen();
    void rotateLeft();
    void rotateRight();

    const QStringList &files() const;
    int index() const;
    // The shown file, or the given path while the list is empty.
    QString current() const;
    int quarterTurns() const;
    bool isFull() const;
    bool isSlideshowRunning() const;
    int slideshowInterval() const;
    const QTransform &viewTransform() const;
    std::optional<QSize> dimensions() const;
    qint64 fileSize() const;
    QString infoText() const;
    // The pictures decoded ahead (for measurements and tests).
    const DisplayCache &displayCache() const;
    QString title() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct State;

    void loadPicture(const QString &path);
    // Drops the current file from the list while it is gone from its folder and another is left,
    // moving on towards the given side.
    void skipDeleted(int towards);
    void refreshInfo();
    QSize displayBound() const;
    // Laid out for the first time: from now on pictures decode for the view's size.
    void place();
    // The shown picture and its neighbours, decoded ahead at the view's size.
    void wantNeighbourhood();
    void showCurrent();
    void loadWholePicture();
    void build();
    void applyColors();
    void refresh();

    std::unique_ptr<State> d;
};

} // namespace lumetra
