/*
 * Runs the viewer page: it steps through a folder's pictures and keeps the view, the toolbar and
 * the thumbnail strip on the same one. Navigation settles the index and calls refreshInfo(), which
 * resets the per-picture state and shows either a picture already decoded or a loading
 * placeholder. The cache's decoded signal then leads to showCurrent(). wantNeighbourhood() tells
 * the cache and the strip what may decode, first the shown picture alone, then its neighbours once
 * it is painted. That starts with place(), when the view has its size. refresh() rewrites labels
 * and visibility from the state.
 */
#include "ui/viewer/viewer_page.h"

#include "ui/title_bar/title_bar.h"
#include "ui/wait_at_quit.h"
#include "support/when_finished.h"
#include "ui/window/window_service.h"

#include "codecs/image_decoder.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/theme/icons.h"
#include "ui/theme/shown_theme.h"
#include "ui/viewer/elided_label.h"
#include "ui/viewer/held_keys.h"
#include "ui/viewer/image_view.h"
#include "ui/viewer/info_line.h"
#include "ui/viewer/display_cache.h"
#include "ui/viewer/thumbnail_strip.h"
#include "ui/viewer/panel_band.h"
#include "ui/viewer/viewer_folder.h"
#include "ui/viewer/viewer_glyphs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace lumetra {

namespace {

constexpr QRgb kBackground = 0xFF0B0A0E;

// The neighbours held decoded around the shown picture: the two after it and the one before.
QStringList neighbourhood(const QStringList &files, int index)
{
    QStringList paths;
    const int n = int(files.size());
    // The shown picture comes first and the list wraps: with 5 files, index 4 gives 4, 0, 1, 3.
    // The extra + n is for the step of -1, since % keeps the sign in C++. Short folders repeat an
    // index, hence the duplicate check. The list must not be empty, or % n divides by zero.
    for (int step : {0, 1, 2, -1}) {
        const QString &path = files[((index + step) % n + n) % n];
        if (!paths.contains(path))
            paths.append(path);
    }
    return paths;
}

} // namespace

// The page's state and its widgets. The raw pointers are Qt children, deleted by their parents;
// the State itself frees none of them.
struct ViewerPage::State {
    // The path last given to the constructor or setPath(). Stepping through the folder moves index
    // and leaves this alone, so current() tells which picture is shown.
    QString path;
    ViewerCallbacks callbacks;
    ViewerOptions options;

    QStringList files;
    int index = 0;
    // Counted up and down without wrapping: one turn left from 0 is -1, five turns right are 5.
    // Back to 0 with each new picture.
    int quarterTurns = 0;
    bool full = false;
    // Laid out at least once: the view's size is known, so pictures decode for it exactly.
    bool placed = false;
    // Not null exactly while the slideshow runs; isSlideshowRunning() and refresh() read it as the
    // flag.
    QTimer *slideshowTimer = nullptr;
    // Follows the view's own changes through viewTransformChanged, so that zoomIn() builds on what
    // the gestures did.
    QTransform viewTransform;
    // Empty until the current picture is decoded, and for one that cannot be.
    std::optional<QSize> dimensions;
    qint64 fileSize = 0;

    // Each refreshInfo() starts a new generation; a whole-picture decode of an older one is dropped.
    int generation = 0;
    DisplayCache *cache = nullptr;
    QTimer *resized = nullptr; // the view grew: pictures at the new size, once it settles

    TitleBar *titleBar = nullptr;
    QWidget *toolbar = nullptr;
    GlyphButton *previous = nullptr;
    GlyphButton *next = nullptr;
    ElidedLabel *info = nullptr;
    GlyphButton *zoomIn = nullptr;
    GlyphButton *fit = nullptr;
    GlyphButton *rotateLeft = nullptr;
    GlyphButton *rotateRight = nullptr;
    GlyphButton *slideshow = nullptr;
    GlyphButton *fullScreen = nullptr;
    QPushButton *edit = nullptr;
    QPushButton *close = nullptr;
    ImageView *view = nullptr;
    ThumbnailStrip *strip = nullptr;
    HeldKeys heldKeys;
};

ViewerPage::ViewerPage(const QString &path, ViewerCallbacks callbacks, QWidget *parent)
    : ViewerPage(path, std::move(callbacks), ViewerOptions{}, parent)
{
}

ViewerPage::ViewerPage(const QString &path, ViewerCallbacks callbacks, ViewerOptions options, QWidget *parent)
    : QWidget(parent), d(std::make_unique<State>())
{
    // Empty decoders get their defaults here, before the options are moved into the state, because
    // the cache, the strip and loadWholePicture() take them from there without a check.
    if (!options.decoder)
        options.decoder = [](const QString &p, QSize bound) { return decodeForDisplay(p, bound); };
    if (!options.wholeDecoder)
        options.wholeDecoder = [](const QString &p) { return decodeFile(p); };
    if (!options.thumbnailDecoder)
        options.thumbnailDecoder = decodeScreenThumbnail;
    d->path = path;
    d->callbacks = std::move(callbacks);
    d->options = std::move(options);
    setFocusPolicy(Qt::StrongFocus);
    d->cache = new DisplayCache(d->options.decoder, d->options.memoryBudgetBytes, this);
    connect(d->cache, &DisplayCache::decoded, this, [this](const QString &path) {
        // Neighbours decoded ahead arrive here too; they stay in the cache until the user steps to
        // them.
        if (path == current())
            showCurrent();
    });
    d->resized = new QTimer(this);
    d->resized->setSingleShot(true);
    // A resize restarts the wait, so dragging the window's edge asks for new pictures once, 150 ms
    // after the last change.
    d->resized->setInterval(150);
    connect(d->resized, &QTimer::timeout, this, &ViewerPage::wantNeighbourhood);
    // The widgets must exist before they are coloured or given a picture. loadPicture() below
    // starts no display decode yet, as the page has not been placed.
    build();
    applyColors();
    connect(&Settings::instance(), &Settings::changed, this, &ViewerPage::refresh);
    connect(&ShownTheme::instance(), &ShownTheme::changed, this, &ViewerPage::applyColors);
    loadPicture(path);
}

ViewerPage::~ViewerPage()
{
    if (d->slideshowTimer)
        d->slideshowTimer->stop();
}

void ViewerPage::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QColor glyphColor(255, 255, 255, 220);
    auto glyph = [&](ViewerGlyph g, QWidget *parent, auto action) {
        auto *button = new GlyphButton(g, glyphColor, parent);
        connect(button, &QToolButton::clicked, this, action);
        return button;
    };

    // The shared title bar: no undo or redo here, its primary button hands the picture to the editor.
    TitleBarOptions titleOptions;
    titleOptions.onSave = [this] {
        if (d->callbacks.onEdit)
            d->callbacks.onEdit(current());
    };
    titleOptions.onSettings = [this] {
        if (d->callbacks.onSettings)
            d->callbacks.onSettings();
    };
    d->titleBar = new TitleBar(std::move(titleOptions), this);
    column->addWidget(d->titleBar);

    d->toolbar = new PanelBand(this);
    d->toolbar->setFixedHeight(48);
    auto *row = new QHBoxLayout(d->toolbar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(2);
    d->previous = glyph(ViewerGlyph::chevronLeft, d->toolbar, [this] { go(-1); });
    d->next = glyph(ViewerGlyph::chevronRight, d->toolbar, [this] { go(+1); });
    d->info = new ElidedLabel(d->toolbar);
    d->zoomIn = glyph(ViewerGlyph::zoomIn, d->toolbar, [this] { zoomIn(); });
    d->fit = glyph(ViewerGlyph::fitScreen, d->toolbar, [this] { fitToScreen(); });
    d->rotateLeft = glyph(ViewerGlyph::rotateLeft, d->toolbar, [this] { rotateLeft(); });
    d->rotateRight = glyph(ViewerGlyph::rotateRight, d->toolbar, [this] { rotateRight(); });
    d->slideshow = glyph(ViewerGlyph::play, d->toolbar, [this] { toggleSlideshow(); });
    d->fullScreen = glyph(ViewerGlyph::fullscreen, d->toolbar, [this] { toggleFull(); });
    d->edit = new QPushButton(d->toolbar);
    // With the focus on a button, Space would press it instead of reaching keyPressEvent().
    d->edit->setFocusPolicy(Qt::NoFocus);
    d->edit->setIcon(icons::icon(icons::edit, Qt::white, 18));
    d->edit->setIconSize(QSize(18, 18));
    connect(d->edit, &QPushButton::clicked, this, [this] {
        if (d->callbacks.onEdit)
            d->callbacks.onEdit(current());
    });
    d->close = new QPushButton(d->toolbar);
    d->close->setFocusPolicy(Qt::NoFocus);
    connect(d->close, &QPushButton::clicked, this, [this] {
        if (d->callbacks.onClose)
            d->callbacks.onClose();
    });
    row->addWidget(d->previous);
    row->addWidget(d->next);
    row->addSpacing(8);
    row->addWidget(d->info, 1);
    for (QWidget *w : {d->zoomIn, d->fit, d->rotateLeft, d->rotateRight, d->slideshow, d->fullScreen})
        row->addWidget(w);
    row->addSpacing(8);
    row->addWidget(d->edit);
    row->addWidget(d->close);
    column->addWidget(d->toolbar);

    d->view = new ImageView(this);
    d->view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(d->view, &ImageView::viewTransformChanged, this, [this](const QTransform &t) { d->viewTransform = t; });
    connect(d->view, &ImageView::doubleClicked, this, [this] { toggleFull(); });
    connect(d->view, &ImageView::wholePictureWanted, this, &ViewerPage::loadWholePicture);
    // start() is overloaded; the one without arguments keeps the interval set in the constructor
    // and restarts a running timer.
    connect(d->view, &ImageView::resized, d->resized, qOverload<>(&QTimer::start));
    // Queued, so that it runs after the view's paint event has returned rather than inside it.
    connect(d->view, &ImageView::shownPainted, this, &ViewerPage::wantNeighbourhood, Qt::QueuedConnection);
    column->addWidget(d->view, 1);

    // The invalid colour stands until applyColors(), which the constructor calls right after
    // build().
    d->strip = new ThumbnailStrip(d->options.thumbnailDecoder, QColor(), this);
    connect(d->strip, &ThumbnailStrip::picked, this, [this](int i) { goTo(i); });
    // Until the picture is decoded, its thumbnail stands in for it.
    connect(&d->strip->loader(), &ThumbnailLoader::ready, this, [this](const QString &path) {
        // Once the picture or an error is shown, a late thumbnail must not replace it.
        if (path == current() && d->view->isLoading())
            d->view->setPlaceholder(d->strip->loader().cached(path));
    });
    column->addWidget(d->strip);
}

// Runs once at construction and again when the shown theme changes. Colours set here are fixed
// values in style sheets and buttons, so nothing follows the theme without this call.
void ViewerPage::applyColors()
{
    const Accent &accent = shownAccent();
    const QColor text = toQColor(accent.text);
    d->info->setColor(toQColor(accent.muted));
    // The search is recursive and finds the toolbar's buttons without a list of them, so a
    // GlyphButton added later is coloured as well.
    for (GlyphButton *button : findChildren<GlyphButton *>())
        button->setColor(text);
    const QColor accentColor = ShownTheme::instance().seed();
    d->strip->setAccent(accentColor);

    const QString filled = QStringLiteral(
                               "QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                               " padding: 7px 14px; font-weight: 600; }"
                               "QPushButton:hover { background: %2; }")
                               .arg(accentColor.name(), accentColor.lighter(115).name());
    d->edit->setStyleSheet(filled);
    d->close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                           " padding: 7px 12px; font-weight: 600; }"
                                           "QPushButton:hover { color: %2; }")
                                .arg(toQColor(accent.accent).name(), text.name()));
}

void ViewerPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kBackground));
}

void ViewerPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first picture starts decoding as soon as the view has its size, before the first
    // paint: a guess from the screen could pick a scale too small (decoded twice) or too large.
    if (!d->placed)
        place();
    // The shortcuts are handled by this page's own key events, so it needs the focus without a
    // click.
    setFocus(Qt::OtherFocusReason);
}

// Lets decoding start before the page is shown, at the size it is going to have. Once the page is
// placed or visible, or with an empty size, it does nothing; showEvent() then finds placed set and
// does not place it again.
void ViewerPage::prepareFor(QSize pageSize)
{
    if (!d->placed && !isVisible() && !pageSize.isEmpty()) {
        resize(pageSize);
        place();
    }
}

void ViewerPage::place()
{
    // Forces the pending layout now. Otherwise the view would not yet have its final size, and
    // displayBound() would ask for pictures at the wrong one.
    layout()->activate();
    d->placed = true;
    wantNeighbourhood();
}

void ViewerPage::setPath(const QString &path)
{
    if (path == d->path)
        return;
    d->path = path;
    loadPicture(path);
}

void ViewerPage::loadPicture(const QString &path)
{
    const FolderListing listing = listFolder(path);
    d->files = listing.files;
    // listFolder() returns at least one file, so the upper bound is 0 or more and the index is
    // valid for current().
    d->index = std::clamp(listing.index, 0, int(d->files.size()) - 1);
    d->strip->setFiles(d->files, d->index);
    refreshInfo();
}

// Every change of picture ends here, with index already settled. What belongs to the previous
// picture is cleared first: turns, zoom, dimensions and, by the new generation, a whole-picture
// decode still running.
void ViewerPage::refreshInfo()
{
    d->quarterTurns = 0;
    d->viewTransform = QTransform();
    d->dimensions.reset();
    const QString path = current();
    const QFileInfo file(path);
    d->fileSize = file.exists() ? file.size() : 0;
    d->view->setQuarterTurns(0);
    d->view->setViewTransform(QTransform());
    d->strip->setCurrent(d->index);
    ++d->generation;

    // A picture decoded ahead shows at once; otherwise its thumbnail until it is decoded.
    if (d->cache->anyPicture(path) || d->cache->hasFailed(path)) {
        showCurrent();
    } else {
        d->view->showLoading(d->strip->loader().cached(path));
        // showCurrent() refreshes the labels itself; on this path it has to be done here, with the
        // dimensions still unknown.
        refresh();
    }
    // Until the view has painted the picture this asks for that picture alone; the view's
    // shownPainted signal brings the call back for the neighbours.
    wantNeighbourhood();
}

QSize ViewerPage::displayBound() const
{
    // The view's own size in device pixels, or the screen's before the view is laid out.
    QSize bound = d->view ? d->view->size() * d->view->devicePixelRatioF() : QSize();
    // A side under 32 pixels counts as not laid out. A 1920 × 1080 screen at a ratio of 1.5 then
    // gives 2880 × 1620, and 2560 × 1600 serves when there is no screen.
    if (bound.width() < 32 || bound.height() < 32) {
        bound = QSize(2560, 1600);
        if (QScreen *s = screen())
            bound = (QSizeF(s->size()) * s->devicePixelRatio()).toSize();
    }
    return bound;
}

// Called again whenever the answer may change: after placing, a step, a settled resize or the
// first paint. It works from the current state, so repeated calls need no bookkeeping by the
// caller.
void ViewerPage::wantNeighbourhood()
{
    if (!d->placed)
        return;
    // The shown picture's thumbnail comes from it rather than from its file once more.
    if (d->view->hasPaintedShown() && d->view->isShowingPicture())
        d->strip->loader().offer(current(), d->view->picture());
    // Until the shown picture is on screen it has both cores to itself: the neighbours and the
    // thumbnails wait for its first paint.
    const bool waiting = !d->view->hasPaintedShown();
    // The check for an empty list also guards neighbourhood(), which divides by its size.
    d->cache->want(waiting || d->files.isEmpty() ? QStringList{current()} : neighbourhood(d->files, d->index), displayBound());
    // Lifted by the same condition that set it: the call that follows the first paint finds
    // waiting false.
    d->strip->loader().setPaused(waiting);
}

// Shows what the cache knows about the current picture, decoded or failed. If it knows neither,
// the loading state stays as it is until the decoded signal.
void ViewerPage::showCurrent()
{
    const QString path = current();
    if (const auto picture = d->cache->anyPicture(path)) {
        d->dimensions = picture->fullSize;
        // The image may be smaller than the file's picture, so the full size goes along with it.
        d->view->showPicture(picture->image, picture->fullSize);
    } else if (d->cache->hasFailed(path)) {
        d->view->showUnreadable(lumetra::localized(QStringLiteral("Image illisible"), QStringLiteral("Unreadable image")));
    } else {
        return;
    }
    refresh();
    // In full screen the strip is hidden, and there is nothing to scroll.
    if (d->strip->isVisible())
        d->strip->scrollToCurrent();
}

void ViewerPage::loadWholePicture()
{
    // The generation, the decoder and the path are copied here, on the UI thread, so that the
    // worker reads nothing of the page, which may be gone before it ends.
    const int generation = d->generation;
    auto decoder = d->options.wholeDecoder;
    const QString path = current();
    auto decoding = QtConcurrent::run(&DisplayCache::pool(), [decoder, path]() -> QImage {
        // An exception would be carried in the future and thrown again where the result is read.
        // It becomes a null image instead, which the check below drops, leaving the display-size
        // picture on screen.
        try {
            return decoder(path).qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        } catch (...) {
            return {};
        }
    });
    whenFinished(this, decoding, [this, generation](const QImage &whole) {
        // A decode begun at generation 3 is dropped if the user has stepped on to generation 4, so
        // it cannot land on another picture.
        if (generation == d->generation && !whole.isNull())
            d->view->setWholePicture(whole);
    });
}

void ViewerPage::go(int step)
{
    const int n = int(d->files.size());
    if (n == 0)
        return;
    // Wraps at both ends: with 3 files, -1 from index 0 gives 2 and +1 from index 2 gives 0.
    d->index = (((d->index + step) % n) + n) % n;
    skipDeleted(step < 0 ? -1 : +1);
    refreshInfo();
}

void ViewerPage::goTo(int index, int towards)
{
    if (d->files.isEmpty())
        return;
    // Clamps where go() wraps. towards is the direction to search if the file at that index is
    // gone; the End key passes -1 to get the one before it.
    d->index = std::clamp(index, 0, int(d->files.size()) - 1);
    skipDeleted(towards);
    refreshInfo();
}

// Drops files deleted since the folder was listed until the index stands on one that exists. It
// stops at one entry even if that file is missing too, so the list does not become empty. With A,
// B, C, D and C gone at index 2, moving on gives D at index 2, moving back gives B at index 1.
void ViewerPage::skipDeleted(int towards)
{
    bool dropped = false;
    while (d->files.size() > 1 && !QFileInfo::exists(d->files[d->index])) {
        d->files.removeAt(d->index);
        const int n = int(d->files.size());
        // Onwards, the next file has taken the dropped one's place.
        d->index = towards < 0 ? (d->index - 1 + n) % n : d->index % n;
        dropped = true;
    }
    // The strip reports clicks by index, so its list has to match this one.
    if (dropped)
        d->strip->setFiles(d->files, d->index);
}

void ViewerPage::toggleFull()
{
    d->full = !d->full;
    // The window changes here; refresh() then hides or restores the title bar, the toolbar and the
    // strip.
    WindowService::instance().setFullScreen(d->full);
    refresh();
}

void ViewerPage::toggleSlideshow()
{
    if (d->slideshowTimer) {
        d->slideshowTimer->stop();
        d->slideshowTimer->deleteLater();
        d->slideshowTimer = nullptr;
    } else {
        // A new timer each time, so the first step comes a full interval after the start.
        // refresh() must come after the pointer changes, as it picks the play or stop glyph from
        // it.
        d->slideshowTimer = new QTimer(this);
        d->slideshowTimer->setInterval(d->options.slideshowIntervalMs);
        connect(d->slideshowTimer, &QTimer::timeout, this, [this] { go(+1); });
        d->slideshowTimer->start();
    }
    refresh();
}

// The product applies the new scale before the existing transform, so an offset of 100 stays 100
// while the scale grows. Two clicks from the fitted view give 1.25 × 1.25 = 1.5625.
void ViewerPage::zoomIn()
{
    // About the top-left corner of the view's content, and not bound by the gesture limits.
    d->viewTransform = QTransform::fromScale(1.25, 1.25) * d->viewTransform;
    d->view->setViewTransform(d->viewTransform);
}

void ViewerPage::fitToScreen()
{
    d->viewTransform = QTransform();
    d->view->setViewTransform(d->viewTransform);
}

void ViewerPage::rotateLeft()
{
    --d->quarterTurns;
    d->view->setQuarterTurns(d->quarterTurns);
}

void ViewerPage::rotateRight()
{
    ++d->quarterTurns;
    d->view->setQuarterTurns(d->quarterTurns);
}

// Sets every text again rather than the changed ones, so a change of language in the settings
// needs no more than this call. Code that changes the picture, the slideshow or full screen calls
// it afterwards.
void ViewerPage::refresh()
{
    const bool running = d->slideshowTimer != nullptr;
    d->titleBar->setTitle(title());
    d->info->setText(infoText());
    d->titleBar->setSaveLabel(lumetra::localized(QStringLiteral("Modifier"), QStringLiteral("Edit")));
    d->edit->setText(lumetra::localized(QStringLiteral("Modifier"), QStringLiteral("Edit")));
    d->close->setText(lumetra::localized(QStringLiteral("Fermer"), QStringLiteral("Close")));
    d->previous->setToolTip(lumetra::localized(QStringLiteral("Image précédente (←)"), QStringLiteral("Previous image (←)")));
    d->next->setToolTip(lumetra::localized(QStringLiteral("Image suivante (→)"), QStringLiteral("Next image (→)")));
    d->zoomIn->setToolTip(lumetra::localized(QStringLiteral("Zoom avant"), QStringLiteral("Zoom in")));
    d->fit->setToolTip(lumetra::localized(QStringLiteral("Ajuster à l'écran"), QStringLiteral("Fit to screen")));
    d->rotateLeft->setToolTip(lumetra::localized(QStringLiteral("Pivoter à gauche"), QStringLiteral("Rotate left")));
    d->rotateRight->setToolTip(lumetra::localized(QStringLiteral("Pivoter à droite"), QStringLiteral("Rotate right")));
    d->slideshow->setGlyph(running ? ViewerGlyph::stop : ViewerGlyph::play);
    d->slideshow->setToolTip(running ? lumetra::localized(QStringLiteral("Arrêter le diaporama"), QStringLiteral("Stop slideshow"))
                                     : lumetra::localized(QStringLiteral("Diaporama (Espace)"), QStringLiteral("Slideshow (Space)")));
    d->fullScreen->setGlyph(d->full ? ViewerGlyph::fullscreenExit : ViewerGlyph::fullscreen);
    d->fullScreen->setToolTip(lumetra::localized(QStringLiteral("Plein écran (F11)"), QStringLiteral("Full screen (F11)")));
    d->titleBar->setVisible(!d->full);
    d->toolbar->setVisible(!d->full);
    d->strip->setVisible(!d->full);
    // The message was put in the view as text, so it is given again in the current language.
    if (d->view->isShowingError())
        d->view->showUnreadable(lumetra::localized(QStringLiteral("Image illisible"), QStringLiteral("Unreadable image")));
}

void ViewerPage::keyPressEvent(QKeyEvent *event)
{
    if (!d->heldKeys.press(*event)) {
        event->accept(); // a held key repeats nothing
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        go(+1);
        break;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        go(-1);
        break;
    case Qt::Key_Home:
        goTo(0);
        break;
    case Qt::Key_End:
        // Searches backwards, since going onwards from a missing last file would wrap to the
        // first.
        goTo(int(d->files.size()) - 1, -1);
        break;
    case Qt::Key_Space:
        toggleSlideshow();
        break;
    case Qt::Key_F11:
        toggleFull();
        break;
    case Qt::Key_Escape:
        // Outside full screen the key does nothing but is still accepted, so it does not travel on
        // to the parent.
        if (d->full)
            toggleFull();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (d->callbacks.onEdit)
            d->callbacks.onEdit(current());
        break;
    default:
        // Leaves other keys unaccepted, so they pass to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ViewerPage::keyReleaseEvent(QKeyEvent *event)
{
    d->heldKeys.release(*event);
    QWidget::keyReleaseEvent(event);
}

void ViewerPage::focusOutEvent(QFocusEvent *event)
{
    // The release of a key still down goes to whichever widget has the focus next. Without
    // clearing, that key would count as held here and its next press would be ignored.
    d->heldKeys.clear();
    QWidget::focusOutEvent(event);
}

const QStringList &ViewerPage::files() const { return d->files; }
int ViewerPage::index() const { return d->index; }
// Falls back to the requested path while nothing is listed; otherwise index must lie inside files,
// which go(), goTo(), skipDeleted() and loadPicture() ensure.
QString ViewerPage::current() const { return d->files.isEmpty() ? d->path : d->files[d->index]; }
int ViewerPage::quarterTurns() const { return d->quarterTurns; }
bool ViewerPage::isFull() const { return d->full; }
bool ViewerPage::isSlideshowRunning() const { return d->slideshowTimer != nullptr; }
int ViewerPage::slideshowInterval() const { return d->options.slideshowIntervalMs; }
const QTransform &ViewerPage::viewTransform() const { return d->viewTransform; }
std::optional<QSize> ViewerPage::dimensions() const { return d->dimensions; }
qint64 ViewerPage::fileSize() const { return d->fileSize; }
const DisplayCache &ViewerPage::displayCache() const { return *d->cache; }

QString ViewerPage::infoText() const
{
    return infoLineText(QFileInfo(current()).fileName(), d->dimensions, d->fileSize, d->index, int(d->files.size()));
}

QString ViewerPage::title() const
{
    return QFileInfo(current()).fileName() + QStringLiteral(" – ") +
           lumetra::localized(QStringLiteral("Visionneuse"), QStringLiteral("Viewer"));
}

} // namespace lumetra
