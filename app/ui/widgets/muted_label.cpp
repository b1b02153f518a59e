#include "ui/widgets/muted_label.h"

#include "ui/theme/theme.h"

namespace lumetra {

void makeMuted(QLabel *label, int pixelSize)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(currentAccent().muted));
    label->setPalette(palette);
}

QLabel *mutedLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    makeMuted(label, pixelSize);
    return label;
}

} // namespace lumetra
