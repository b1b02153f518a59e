/*
 * Builds a frameless card dialog and runs it in a nested event loop without making it modal. run()
 * puts the dialog on a shared stack and installs it as a filter on the whole application.
 * eventFilter() then lets the innermost dialog alone reject itself on an outside press and swallow
 * other outside input, with isOutside() deciding where an event belongs. Content and actions can
 * be added once the constructor has made their layouts, and the answer of run() is the result left
 * by accept() or reject().
 */
#include "ui/widgets/card_dialog.h"

#include "settings/localized.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {

// The dialogs being run, innermost last: only the innermost one reacts to outside clicks, so a
// click in the colour dialog does not close the dialog that opened it.
QList<CardDialog *> &runningDialogs()
{
    static QList<CardDialog *> stack;
    return stack;
}

QString colorName(Color c)
{
    return toQColor(c).name(QColor::HexArgb);
}

} // namespace

CardDialog::CardDialog(const QString &title, int contentWidth, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    const Accent &accent = currentAccent();
    setWindowTitle(title);
    setObjectName(QStringLiteral("cardDialog"));
    setStyleSheet(QStringLiteral("#cardDialog { background: %1; border: 1px solid %2; }"
                                 "QLineEdit, QPlainTextEdit { background: transparent; border: 1px solid %3;"
                                 " border-radius: 6px; padding: 4px 8px; selection-background-color: %4; }"
                                 "QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid %4; }"
                                 "QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px;"
                                 " border: 2px solid %3; }"
                                 "QRadioButton::indicator:checked { border: 2px solid %4; background: qradialgradient("
                                 "cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %4, stop: 0.55 %4,"
                                 " stop: 0.65 transparent); }")
                      .arg(colorName(accent.panel), colorName(accent.line), colorName(accent.muted),
                           colorName(accent.accent)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    // The layout holds the dialog at its size hint, so it follows its content and cannot be
    // resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);

    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    // On one line within the content's width: a long layer name in it must not widen the card.
    QString oneLine = title;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_title->setText(QFontMetrics(titleFont).elidedText(oneLine, Qt::ElideRight, contentWidth));
    // The tooltip gives the whole title just when the label had to cut it or when it has no room
    // for it.
    if (m_title->text() != oneLine)
        m_title->setToolTip(oneLine);
    m_title->setVisible(!title.isEmpty()); // a confirmation has no title
    column->addWidget(m_title);

    auto *body = new QWidget(this);
    body->setFixedWidth(contentWidth);
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    column->addWidget(body);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(8);
    // The stretch comes first and takes the spare width, so buttons added later line up at the
    // right in the order they are added.
    m_actions->addStretch(1);
    column->addLayout(m_actions);
}

CardDialog::~CardDialog()
{
    // A dialog destroyed while still on the stack would leave a dangling pointer for the next
    // event to read. After a completed run() this removes nothing.
    runningDialogs().removeAll(this);
}

QPushButton *CardDialog::addAction(const QString &text, bool primary, bool isDefault)
{
    const Accent &accent = currentAccent();
    auto *button = new QPushButton(text, this);
    button->setCursor(Qt::PointingHandCursor);
    // Buttons inside a QDialog are auto-default unless told otherwise, and Enter could then press
    // one that was not meant to be the default.
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    const QString common = QStringLiteral("padding: 7px 18px; border-radius: 12px; font-weight: 600;");
    if (primary)
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; %3 }"
                                             "QPushButton:hover { background: %4; }"
                                             "QPushButton:disabled { background: %5; color: %6; }")
                                  .arg(colorName(accent.accent), colorName(currentTheme().scheme.onPrimary), common,
                                       toQColor(accent.accent).lighter(110).name(), colorName(accent.line),
                                       colorName(accent.faint)));
    else
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; %2 }"
                                             "QPushButton:hover { background: %3; }")
                                  .arg(colorName(accent.accent), common, colorName(accent.accentSoft)));
    m_actions->addWidget(button);
    return button;
}

QPushButton *CardDialog::addCancelAction()
{
    QPushButton *cancel = addAction(localized(QStringLiteral("Annuler"), QStringLiteral("Cancel")));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return cancel;
}

bool CardDialog::run()
{
    // Not a native modal window: a blocked window would never report the click that dismisses
    // the dialog. The filter below keeps everything outside from reacting instead.
    runningDialogs().append(this);
    // Installed on the application rather than the parent, so input for every window of the
    // program passes through eventFilter() while the loop runs.
    qApp->installEventFilter(this);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    // quit() has no effect on a loop that has not started. A dialog already closed while being
    // shown must therefore skip exec(), or it would wait for a finished signal that has passed.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    qApp->removeEventFilter(this);
    runningDialogs().removeAll(this);
    return result() == QDialog::Accepted;
}

bool CardDialog::isOutside(QObject *watched) const
{
    // Shortcuts and actions are not widgets: their owner decides.
    QObject *owner = watched;
    // Climbs to the nearest widget: an action owned by a toolbar button, for example, is judged by
    // that button. The loop ends at null or at a widget, which is what makes the static_cast below
    // valid.
    while (owner && !owner->isWidgetType())
        owner = owner->parent();
    auto *widget = static_cast<QWidget *>(owner);
    // With no widget above it, the object counts as inside. Qt delivers mouse input to a native
    // QWindow before the widget under it, and blocking it there would also cut off the dialog's
    // own input.
    if (!widget)
        return false;
    QWidget *window = widget->window();
    if (window == this || isAncestorOf(widget))
        return false;
    // Drop-down lists, menus and tooltips opened from the dialog belong to it.
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip;
}

bool CardDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Each running dialog has its filter installed, but those below the top of the stack pass
    // everything on. After reject() the dialog stays on the stack until run() resumes; being
    // hidden, it no longer blocks input in that interval.
    if (runningDialogs().isEmpty() || runningDialogs().constLast() != this || !isVisible())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (isOutside(watched)) {
            reject();
            // The press is consumed, so the click that dismisses the dialog does not also act on
            // what lies under it.
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return isOutside(watched); // the page under the dialog stays still
    // Painting, timers, resizing and mouse moves go through, so the windows behind keep drawing
    // and updating.
    default:
        return false;
    }
}

} // namespace lumetra
