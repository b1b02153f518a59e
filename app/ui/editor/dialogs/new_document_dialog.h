#pragma once
// "New document": a format preset, the width and height fields and the background colour.

#include "models/color.h"
#include "ui/widgets/card_dialog.h"

#include <QSizeF>
#include <optional>
#include <vector>

class QRadioButton;

namespace lumetra {

class ColorButton;
class NumberField;

struct DocumentFormat {
    QString label; // in the interface language
    QSize size;
};

// The presets in their order, labelled in the current language.
std::vector<DocumentFormat> documentFormats();

struct NewDocumentResult {
    QSizeF size;
    OptColor background; // none: transparent
};

class NewDocumentDialog : public CardDialog {
    Q_OBJECT
public:
    explicit NewDocumentDialog(QWidget *parent = nullptr);

    // The answer for the fields as they are: a text that is no number counts as 1080 wide or
    // 1350 high, and each side is kept within 16..12000.
    NewDocumentResult answer() const;
    // The answer once "Créer" was pressed.
    std::optional<NewDocumentResult> chosen() const { return m_result; }

    QString format() const { return m_format; }
    void chooseFormat(int index);
    NumberField *widthField() const { return m_width; }
    NumberField *heightField() const { return m_height; }
    const std::vector<QRadioButton *> &formatButtons() const { return m_formatButtons; }
    ColorButton *backgroundButton() const { return m_backgroundButton; }
    void setBackground(OptColor background);
    QPushButton *createButton() const { return m_create; }

private:
    QString m_format;
    OptColor m_background = 0xFFFFFFFF;
    std::optional<NewDocumentResult> m_result;
    std::vector<QRadioButton *> m_formatButtons;
    NumberField *m_width;
    NumberField *m_height;
    ColorButton *m_backgroundButton;
    QPushButton *m_create;
};

std::optional<NewDocumentResult> askNewDocument(QWidget *parent);

} // namespace lumetra
