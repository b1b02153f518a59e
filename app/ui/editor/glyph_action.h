#pragma once
// A small clickable icon without a frame, in the theme's muted colour.

#include "ui/theme/editor_icons.h"

#include <QAbstractButton>

namespace lumetra {

class GlyphAction : public QAbstractButton {
    Q_OBJECT
public:
    GlyphAction(EditorIcon icon, int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EditorIcon m_icon;
};

} // namespace lumetra
