#pragma once
// The colour dialog: fixed swatches, a preview, hue, saturation, brightness and opacity bars and a
// hexadecimal entry. Its answer is a pick, which may hold no colour ("None", when allowed); a
// cancelled or dismissed dialog gives no pick at all.

#include "models/color.h"
#include "ui/widgets/card_dialog.h"
#include "ui/widgets/hsv.h"

#include <array>
#include <optional>

class QLineEdit;
class QSlider;

namespace lumetra {

class SwatchSquare;

struct ColorPick {
    OptColor color;
};

enum class ColorBar { hue, saturation, brightness, opacity };

class ColorDialog : public CardDialog {
    Q_OBJECT
public:
    ColorDialog(Color initial, bool allowNone, QWidget *parent = nullptr);

    // Runs the dialog over parent and returns its answer.
    static std::optional<ColorPick> ask(QWidget *parent, Color initial, bool allowNone);

    // The colour being chosen, with its opacity.
    Color color() const;
    std::optional<ColorPick> pick() const { return m_pick; }

    QLineEdit *hexEntry() const { return m_hex; }
    QSlider *bar(ColorBar which) const { return m_bars[int(which)]; }
    double barValue(ColorBar which) const;
    const std::array<SwatchSquare *, 20> &swatches() const { return m_swatches; }
    QPushButton *noneButton() const { return m_none; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *okButton() const { return m_ok; }

private:
    class Preview;

    QSlider *addBar(const QString &label, double max, ColorBar which);
    void barMoved(ColorBar which, double value);
    void set(const Hsv &hsv);
    void submitHex();
    void showBars();

    Hsv m_hsv;
    double m_alpha;
    std::optional<ColorPick> m_pick;
    std::array<SwatchSquare *, 20> m_swatches{};
    std::array<QSlider *, 4> m_bars{};
    Preview *m_preview;
    QLineEdit *m_hex;
    QPushButton *m_none = nullptr;
    QPushButton *m_cancel;
    QPushButton *m_ok;
};

} // namespace lumetra
