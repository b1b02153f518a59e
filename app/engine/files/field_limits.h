#pragma once
// Bounds of the layer fields that no control of the editor sets directly (position, scale,
// rotation, the text itself). Past them the renderer's arithmetic leaves the ranges it works in
// and the text layout's time and memory grow without end; no document the editor makes goes near
// them. The readers refuse what lies outside, and the project writer asks the same reader first.

namespace lumetra {

struct FieldRange {
    double min;
    double max;
};

// Document units from the document's origin.
constexpr FieldRange kPositionRange{-1e7, 1e7};
// Fitting the largest picture into a document of one pixel takes about 6e-5.
constexpr FieldRange kScaleRange{1e-5, 1e4};
// Radians: quarter turns add up, but never to this.
constexpr FieldRange kRotationRange{-1e6, 1e6};
// Characters of a text layer: several pages, laid out in well under a second.
constexpr int kMaxTextLength = 20000;

} // namespace lumetra
