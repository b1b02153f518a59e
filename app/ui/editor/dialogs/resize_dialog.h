#pragma once
// "Image size" and "Canvas size": width and height fields that may keep the document's proportions.

#include "ui/widgets/card_dialog.h"

#include <QSizeF>
#include <optional>

class QCheckBox;

namespace lumetra {

class NumberField;

struct ResizeResult {
    QSizeF size;
    bool scaleLayers; // image size: the layers follow; canvas size: they keep their size, centred
};

class ResizeDialog : public CardDialog {
    Q_OBJECT
public:
    ResizeDialog(QSizeF size, bool canvas, QWidget *parent = nullptr);

    // The answer for the fields as they are: a text that is no number keeps the document's side,
    // and each side is kept within 16..12000.
    ResizeResult answer() const;
    std::optional<ResizeResult> chosen() const { return m_result; }

    NumberField *widthField() const { return m_width; }
    NumberField *heightField() const { return m_height; }
    QCheckBox *keepRatio() const { return m_keepRatio; }
    QPushButton *okButton() const { return m_ok; }

private:
    // Keeps the proportions of the document as it was at opening; the field set here is not
    // counted as edited, so the two fields never drive each other.
    void sync(bool fromWidth);

    QSizeF m_size;
    bool m_canvas;
    std::optional<ResizeResult> m_result;
    NumberField *m_width;
    NumberField *m_height;
    QCheckBox *m_keepRatio;
    QPushButton *m_ok;
};

std::optional<ResizeResult> askResize(QWidget *parent, QSizeF size, bool canvas);

} // namespace lumetra
