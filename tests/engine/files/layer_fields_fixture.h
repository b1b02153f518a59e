#pragma once
// A document whose layers have every stored field away from its default, and the check that says
// so field by field: the field tables name every member of their records, so a field added to a
// record and left at its default here shows in unchangedFields.

#include "files/layer_fields.h"
#include "models/document.h"

#include <QImage>
#include <string>
#include <variant>
#include <vector>

namespace lumetra::test {

template <class Record, std::size_t N>
std::vector<std::string> unchangedFields(const Record &record, const Field<Record> (&fields)[N])
{
    std::vector<std::string> keys;
    for (const Field<Record> &field : fields)
        if (std::visit([&](auto member) { return record.*member == Record{}.*member; }, field.member))
            keys.push_back(field.key);
    return keys;
}

inline Image opaquePicture(int w, int h)
{
    QImage pixels(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, (x + y) % 256));
    return Image(pixels);
}

// Identifiers 1 and 2, as a reader numbers them.
inline Document everyFieldChanged()
{
    Document doc;
    doc.docSize = QSizeF(160, 120);
    doc.background = 0xFF203040;

    auto image = std::make_shared<ImageLayer>(1, opaquePicture(24, 16), QStringLiteral("Photo"));
    image->x = 60.25;
    image->y = 44.125;
    image->scale = 1.7;
    image->rotation = 0.4;
    image->opacity = 0.55;
    image->visible = false;
    image->blend = BlendMode::colorBurn;
    image->flipH = true;
    image->flipV = true;
    image->shadowColor = 0x80000000;
    image->shadowBlur = 6;
    image->shadowDx = -3;
    image->shadowDy = 4.5;
    image->otherOp = QStringLiteral("krita:grain_merge");
    image->adjust = Adjust{0.1, -0.2, 0.3, 45, -0.4, 1.5, QStringLiteral("Vintage"), 0.75};

    auto text = std::make_shared<TextLayer>(2, QStringLiteral("Titre"), QStringLiteral("Bonjour\nà tous"));
    text->x = 80;
    text->y = 50;
    text->scale = 0.8;
    text->rotation = -0.2;
    text->opacity = 0.9;
    text->visible = false;
    text->blend = BlendMode::screen;
    text->flipH = true;
    text->flipV = true;
    text->shadowColor = 0xFF112233;
    text->shadowBlur = 20;
    text->shadowDx = 7;
    text->otherOp = QStringLiteral("krita:divide");
    text->shadowDy = -8;
    text->font = QStringLiteral("Lobster");
    text->fontSize = 24;
    text->bold = true;
    text->italic = true;
    text->align = TextAlign::end;
    text->letterSpacing = 2.5;
    text->lineHeight = 1.4;
    text->color = 0xFFFF8000;
    text->color2 = 0xFF0080FF;
    text->outlineColor = 0xFF101010;
    text->outlineWidth = 3;
    text->outline2Color = 0xFFEEEEEE;
    text->outline2Width = 2;
    text->shadows = {{0x80FF0000, 3, -4, 5}, {0xFFFFFF00, 0, 0, 10}};
    text->boxColor = 0x40FFFFFF;
    text->boxRadius = 12;
    text->boxPadding = 9;
    text->curve = -0.3;
    text->preset = QStringLiteral("1942"); // reads as a number, yet is a name
    doc.layers = {image, text};
    return doc;
}

} // namespace lumetra::test
