/*
 * Turns an EditorIcon into a picture in two steps: glyphOf maps the meaning to a code point of the
 * icon font, and the two drawing functions hand that code point to the icons namespace, which
 * loads the font and paints. Nothing is kept between calls. Code that already has a painter draws
 * straight into its box, while code that needs a QIcon gets a newly drawn one each time.
 */
#include "ui/theme/editor_icons.h"

#include "ui/theme/icons.h"

namespace lumetra {

// One flat table in the order of the enum. A new icon takes an enumerator and a case here, and the
// enumerator has to stand before contrast, because kEditorIconCount is computed from contrast
// being the last one.
char16_t glyphOf(EditorIcon icon)
{
    // With no default label, a compiler that checks switches over enums can report an enumerator
    // left without a case. The codes lie in Unicode's private use area, between 0xE14A and 0xF114,
    // so each fits in one char16_t and has no standard meaning outside this font.
    switch (icon) {
    case EditorIcon::moveArrows: return 0xE89F;       // open_with
    case EditorIcon::hand: return 0xE925;             // pan_tool
    // A different glyph from rectangleOutline below (0xE3C6 here, 0xE835 there), so either can
    // change without touching the other.
    case EditorIcon::square: return 0xE3C6;           // crop_square
    case EditorIcon::circleOutline: return 0xE836;    // radio_button_unchecked
    case EditorIcon::freehandLoop: return 0xE155;     // gesture
    case EditorIcon::polyline: return 0xEBBB;         // polyline
    // The code next to this one, 0xE664, is plainWand, so a slip of one digit swaps the two wands.
    case EditorIcon::magicWand: return 0xE663;        // auto_fix_high
    case EditorIcon::crop: return 0xE3BE;             // crop
    case EditorIcon::eyedropper: return 0xE3B8;       // colorize
    case EditorIcon::brush: return 0xE3AE;            // brush
    case EditorIcon::softDots: return 0xE3A5;         // blur_on
    case EditorIcon::plainWand: return 0xE664;        // auto_fix_normal
    case EditorIcon::paintBucket: return 0xE23A;      // format_color_fill
    case EditorIcon::gradient: return 0xE3E9;         // gradient
    case EditorIcon::horizontalRule: return 0xF108;   // horizontal_rule
    case EditorIcon::rectangleOutline: return 0xE835; // check_box_outline_blank
    case EditorIcon::ring: return 0xE57B;             // trip_origin
    case EditorIcon::stamp: return 0xE982;            // approval
    case EditorIcon::waterDrop: return 0xE91C;        // opacity: the outlined drop of this font
    case EditorIcon::textFields: return 0xE262;       // text_fields
    case EditorIcon::zoom: return 0xE8B6;             // search: a plain magnifier, in and out
    case EditorIcon::newNote: return 0xE89C;          // note_add
    case EditorIcon::openFolder: return 0xE2C8;       // folder_open
    case EditorIcon::photoLibrary: return 0xE413;     // photo_library
    case EditorIcon::addPhoto: return 0xE43E;         // add_photo_alternate
    // save, undo, redo and check use the same code points as the constants of those names in
    // icons.h, for example 0xE166 for undo. Change both places together, or one meaning gets two
    // looks.
    case EditorIcon::save: return 0xE161;             // save
    case EditorIcon::undo: return 0xE166;             // undo
    case EditorIcon::redo: return 0xE15A;             // redo
    case EditorIcon::scissors: return 0xE14E;         // content_cut
    case EditorIcon::copy: return 0xE14D;             // content_copy
    case EditorIcon::paste: return 0xE14F;            // content_paste
    case EditorIcon::backspace: return 0xE14A;        // backspace
    case EditorIcon::photoSize: return 0xE433;        // photo_size_select_large
    case EditorIcon::aspectRatio: return 0xE85B;      // aspect_ratio
    case EditorIcon::rotateRight: return 0xE41A;      // rotate_right
    case EditorIcon::rotateLeft: return 0xE419;       // rotate_left
    case EditorIcon::flip: return 0xE3E8;             // flip
    case EditorIcon::frame: return 0xE3DE;            // filter_frames
    case EditorIcon::layers: return 0xE53B;           // layers
    case EditorIcon::copyAll: return 0xE2EC;          // copy_all
    case EditorIcon::bin: return 0xE872;              // delete
    case EditorIcon::tune: return 0xE429;             // tune
    case EditorIcon::centreFocus: return 0xE3B4;      // center_focus_strong
    case EditorIcon::toFront: return 0xE883;          // flip_to_front
    case EditorIcon::toBack: return 0xE882;           // flip_to_back
    case EditorIcon::merge: return 0xEB98;            // merge
    case EditorIcon::selectAll: return 0xE162;        // select_all
    case EditorIcon::zoomIn: return 0xE8FF;           // zoom_in
    case EditorIcon::zoomOut: return 0xE900;          // zoom_out
    case EditorIcon::fitScreen: return 0xEA10;        // fit_screen
    case EditorIcon::sideBar: return 0xF114;          // view_sidebar
    case EditorIcon::arrowUp: return 0xE5D8;          // arrow_upward
    case EditorIcon::arrowDown: return 0xE5DB;        // arrow_downward
    case EditorIcon::eye: return 0xE8F4;              // visibility
    case EditorIcon::eyeOff: return 0xE8F5;           // visibility_off
    case EditorIcon::restart: return 0xF053;          // restart_alt
    case EditorIcon::bold: return 0xE238;             // format_bold
    case EditorIcon::italic: return 0xE23F;           // format_italic
    case EditorIcon::alignLeft: return 0xE236;        // format_align_left
    case EditorIcon::alignCenter: return 0xE234;      // format_align_center
    case EditorIcon::alignRight: return 0xE237;       // format_align_right
    case EditorIcon::dropDown: return 0xE5C5;         // arrow_drop_down
    case EditorIcon::check: return 0xE5CA;            // check
    case EditorIcon::forbidden: return 0xE14B;        // block
    case EditorIcon::swapColors: return 0xE8D5;       // swap_vert: the wells are stacked
    case EditorIcon::contrast: return 0xEB37;         // contrast
    }
    return 0;
}

// pixelSize sets the glyph and box only places it: a 16 px glyph in a 24 px box is centred, not
// stretched. paintIcon puts the painter's font and pen back afterwards.
void paintEditorIcon(QPainter &painter, const QRectF &box, EditorIcon icon, const QColor &color, qreal pixelSize)
{
    icons::paintIcon(painter, box, glyphOf(icon), color, pixelSize);
}

// The colour is baked into the pixmap, so an icon made before a theme change must be made again to
// take the new colour.
QIcon editorIcon(EditorIcon icon, const QColor &color, int pixelSize)
{
    return icons::icon(glyphOf(icon), color, pixelSize);
}

} // namespace lumetra
