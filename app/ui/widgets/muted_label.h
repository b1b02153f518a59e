#pragma once
// The small secondary text of panels and dialogs: the theme's muted colour at a given size.

#include <QLabel>

namespace lumetra {

QLabel *mutedLabel(const QString &text, int pixelSize, QWidget *parent);
// Gives an existing label the muted colour and the size.
void makeMuted(QLabel *label, int pixelSize);

} // namespace lumetra
