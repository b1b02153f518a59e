#include "ui/theme/themed_colors.h"

#include "ui/theme/shown_theme.h"

#include <QWidget>

namespace lumetra {

namespace {

const QString kHelperName = QStringLiteral("lumetraThemedColors");

// One per widget, whatever the number of calls: it holds the roles and writes the style sheet.
// Found again by its name (without a meta-object of its own, a cast would take any child).
class ThemedColors : public QObject {
public:
    static ThemedColors &of(QWidget *widget)
    {
        if (QObject *found = widget->findChild<QObject *>(kHelperName, Qt::FindDirectChildrenOnly))
            return *static_cast<ThemedColors *>(found);
        return *new ThemedColors(widget);
    }

    void setText(AccentRole role)
    {
        m_text = role;
        apply();
    }
    void setBackground(AccentRole role)
    {
        m_background = role;
        apply();
    }

private:
    explicit ThemedColors(QWidget *widget) : QObject(widget), m_widget(widget)
    {
        setObjectName(kHelperName);
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("themed%1").arg(quintptr(widget), 0, 16));
        connect(&ShownTheme::instance(), &ShownTheme::changed, this, [this] {
            // Once per change, at its end: a style sheet set on every frame of the fade would
            // cost more than the fade.
            if (ShownTheme::instance().progress() >= 1.0)
                apply();
        });
    }

    void apply()
    {
        const Accent &accent = ShownTheme::instance().target().accent;
        const auto name = [](Color c) { return toQColor(c).name(QColor::HexArgb); };
        // Selected by name, so that the widget's children keep their own look.
        QString rules;
        if (m_text)
            rules += QStringLiteral("color: %1;").arg(name(accent.*m_text));
        if (m_background) {
            m_widget->setAttribute(Qt::WA_StyledBackground);
            rules += QStringLiteral("background-color: %1;").arg(name(accent.*m_background));
        }
        const QString sheet = QStringLiteral("#%1 { %2 }").arg(m_widget->objectName(), rules);
        if (m_widget->styleSheet() != sheet)
            m_widget->setStyleSheet(sheet);
    }

    QWidget *m_widget;
    AccentRole m_text = nullptr;
    AccentRole m_background = nullptr;
};

} // namespace

void keepTextColor(QWidget *widget, AccentRole role) { ThemedColors::of(widget).setText(role); }

void keepBackground(QWidget *widget, AccentRole role) { ThemedColors::of(widget).setBackground(role); }

} // namespace lumetra
