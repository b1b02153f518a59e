#pragma once
// The icons the commands show, by meaning. The editor's icon table draws them; until it is part
// of the program the menus show no icons.

#include <QIcon>
#include <optional>

namespace lumetra {

enum class CommandIcon {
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
    crop,
    frame,
    layers,
    textFields,
    copyAll,
    bin,
    tune,
    centreFocus,
    toFront,
    toBack,
    merge,
    selectAll,
    square,
    circleOutline,
    freehandLoop,
    polyline,
    magicWand,
    paintBucket,
    zoomIn,
    zoomOut,
    fitScreen,
    sideBar,
};

// The icon in the menu text colour at the given size; a null icon while the table is absent.
QIcon commandIcon(std::optional<CommandIcon> icon, const QColor &color, int pixelSize);

} // namespace lumetra
