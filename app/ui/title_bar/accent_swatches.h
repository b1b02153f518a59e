#pragma once
// The colour grid of the title bar's colour menu: 200 wide, discs of 34 with a light-to-dark
// diagonal fill, a ring in the on-surface colour and a check mark on the current colour.

#include "ui/title_bar/swatch_grid.h"

namespace lumetra {

class AccentSwatches : public SwatchGrid {
    Q_OBJECT
public:
    explicit AccentSwatches(QWidget *parent = nullptr)
        : SwatchGrid({.diameter = 34, .spacing = 8, .width = 200, .gradient = true, .ringWidth = 2.5,
                      .ringOnSurface = true, .checkSize = 16},
                     parent)
    {
    }
};

} // namespace lumetra
