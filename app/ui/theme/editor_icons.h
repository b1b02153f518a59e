#pragma once
// Every icon of the editor by what it means, drawn from the bundled icon font. The tool table,
// the menus, the context menu, the side panels and the dialogs all pick their glyphs here, so one
// meaning always looks the same.

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace lumetra {

enum class EditorIcon {
    // Tools
    moveArrows,
    hand,
    square,
    circleOutline,
    freehandLoop,
    polyline,
    magicWand,
    crop,
    eyedropper,
    brush,
    softDots,
    plainWand,
    paintBucket,
    gradient,
    horizontalRule,
    rectangleOutline,
    ring,
    stamp,
    waterDrop,
    textFields,
    zoom,
    // Menus and context menu
    newNote,
    openFolder,
    photoLibrary,
    addPhoto,
    save,
    undo,
    redo,
    scissors,
    copy,
    paste,
    backspace,
    photoSize,
    aspectRatio,
    rotateRight,
    rotateLeft,
    flip,
    frame,
    layers,
    copyAll,
    bin,
    tune,
    centreFocus,
    toFront,
    toBack,
    merge,
    selectAll,
    zoomIn,
    zoomOut,
    fitScreen,
    sideBar,
    // Panels
    arrowUp,
    arrowDown,
    eye,
    eyeOff,
    restart,
    bold,
    italic,
    alignLeft,
    alignCenter,
    alignRight,
    dropDown,
    // Tool palette, options bar and colour controls
    check,
    forbidden,
    swapColors,
    contrast,
};

inline constexpr int kEditorIconCount = int(EditorIcon::contrast) + 1;

// The code point of the icon font that draws the meaning.
char16_t glyphOf(EditorIcon icon);

// Draws the icon centred in box.
void paintEditorIcon(QPainter &painter, const QRectF &box, EditorIcon icon, const QColor &color, qreal pixelSize);
QIcon editorIcon(EditorIcon icon, const QColor &color, int pixelSize);

} // namespace lumetra
