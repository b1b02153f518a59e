/*
 * Sets a label's font size in pixels and passes the label to keepTextColor with the muted accent
 * colour, for new and existing labels alike.
 */
#include "ui/widgets/muted_label.h"

#include "ui/theme/theme.h"
#include "ui/theme/themed_colors.h"

namespace lumetra {

void makeMuted(QLabel *label, int pixelSize)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    keepTextColor(label, &Accent::muted);
}

QLabel *mutedLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    makeMuted(label, pixelSize);
    return label;
}

} // namespace lumetra
