/*
 * Folds the side bar by narrowing the column that holds it, while the bar keeps its full width and
 * is cut off at the column's edge. A change of the settings' flag reaches followSettings(), which
 * starts the animation, whose values set the column's width.
 */
#include "ui/editor/panels/side_bar_frame.h"

#include "settings/settings.h"
#include "ui/editor/panels/fold_strip.h"
#include "ui/editor/panels/side_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVariantAnimation>

namespace lumetra {

SideBarFrame::SideBarFrame(QWidget *parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this)), m_open(Settings::instance().sidebar)
{
    setObjectName(QStringLiteral("side-bar-frame"));
    // The column clips the side bar while its width moves, so the bar never squeezes its content.
    m_column = new QWidget(this);
    m_sideBar = new SideBar(m_column);
    // The bar is in no layout: this filter is what gives it its size when the column is resized.
    m_column->installEventFilter(this);
    // The first state is applied directly, without animation.
    m_column->setFixedWidth(m_open ? SideBar::kWidth : 0);
    m_strip = new FoldStrip(this);
    m_strip->setOpen(m_open);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_column);
    row->addWidget(m_strip);

    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &width) { m_column->setFixedWidth(width.toInt()); });
    connect(&Settings::instance(), &Settings::changed, this, &SideBarFrame::followSettings);
}

int SideBarFrame::columnWidth() const { return m_column->width(); }

bool SideBarFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_column && event->type() == QEvent::Resize)
        m_sideBar->setGeometry(0, 0, SideBar::kWidth, m_column->height());
    return QWidget::eventFilter(watched, event);
}

void SideBarFrame::followSettings()
{
    m_strip->setOpen(Settings::instance().sidebar); // the language may have changed the tooltip
    // The signal also comes for unrelated settings; only a flag that differs from the last one
    // applied moves the column.
    if (Settings::instance().sidebar == m_open)
        return;
    m_open = Settings::instance().sidebar;
    m_animation->stop();
    // Starts from the width reached so far: a fold reversed at 150 goes back from 150 instead of
    // jumping to 0 or 240.
    m_animation->setStartValue(m_column->width());
    m_animation->setEndValue(m_open ? SideBar::kWidth : 0);
    m_animation->start();
}

} // namespace lumetra
