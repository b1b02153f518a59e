#pragma once
// The 42-high band at the top of every screen, in the accent gradient: logo, product title, the
// screen's title (the drag area), the language, colour, mode and settings chips, undo and redo,
// the primary button and the window buttons.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

namespace lumetra {

class Chip;
class ColorMenu;
class DragArea;
class WindowButtons;

struct TitleBarOptions {
    QString title;
    std::function<void()> onUndo; // empty: the undo chip is greyed and disabled
    std::function<void()> onRedo; // empty: the redo chip is greyed and disabled
    std::function<void()> onSave; // the primary button
    std::function<void()> onSettings;
    std::optional<QString> saveLabel; // none: "Enregistrer" / "Save"
};

class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(TitleBarOptions options, QWidget *parent = nullptr);

    static constexpr int kHeight = 42;

    // The owning screen calls these when its state or the language changes.
    void setTitle(const QString &title);
    void setUndo(std::function<void()> onUndo);
    void setRedo(std::function<void()> onRedo);
    void setSaveLabel(std::optional<QString> label);
    QString title() const;
    // "Non protégé" / "Not protected" after the title while the work has no recovery copy,
    // detail (why) as its tooltip; none removes the sign.
    void setUnprotected(std::optional<QString> detail);

    Chip *frenchChip() const { return m_fr; }
    Chip *englishChip() const { return m_en; }
    Chip *colorChip() const { return m_color; }
    Chip *modeChip() const { return m_mode; }
    Chip *settingsChip() const { return m_settings; }
    Chip *undoChip() const { return m_undo; }
    Chip *redoChip() const { return m_redo; }
    QPushButton *primaryButton() const { return m_primary; }
    ColorMenu *colorMenu() const { return m_colorMenu; }
    DragArea *dragArea() const { return m_drag; }
    WindowButtons *windowButtons() const { return m_windowButtons; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    // The gradient and the primary button follow the shown theme, frame by frame during a fade.
    void applyColors();

    TitleBarOptions m_options;
    DragArea *m_drag;
    Chip *m_fr;
    Chip *m_en;
    Chip *m_color;
    Chip *m_mode;
    Chip *m_settings;
    Chip *m_undo;
    Chip *m_redo;
    QPushButton *m_primary;
    ColorMenu *m_colorMenu;
    WindowButtons *m_windowButtons;
};

} // namespace lumetra
