/*
 * Stacks the picture and the applications button in a scroll area and paints the accent gradient
 * behind them. The gradient belongs to the bar itself, so the layers above it must stay unfilled
 * for it to be seen. One handler, followSettings(), serves both the first fill and each later
 * settings change.
 */
#include "ui/editor/panels/side_bar.h"

#include "settings/settings.h"
#include "ui/editor/panels/side_picture.h"
#include "ui/orvel_apps/apps_button.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumetra {

namespace {
// Any language other than "fr" counts as English here.
bool settingsEnglish() { return Settings::instance().lang != QStringLiteral("fr"); }
} // namespace

SideBar::SideBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("side-bar"));
    setFixedWidth(kWidth);

    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    m_picture = new SidePicture(content);
    column->addWidget(m_picture);
    column->addSpacing(10);
    m_appsButton = new AppsButton(QStringLiteral("lumetra"), settingsEnglish(), content);
    column->addWidget(m_appsButton);
    // Takes up the spare height, so the picture and the button stay at the top.
    column->addStretch(1);

    // Scrolls when the window is shorter than the content.
    auto *scroll = new QScrollArea(this);
    // The scroll area becomes the owner of content, which was made without a parent.
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false); // setWidget turned it on: the gradient must show through
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The picture has no asset until this first call.
    followSettings();
    connect(&Settings::instance(), &Settings::changed, this, &SideBar::followSettings);
}

QString SideBar::pictureName() const
{
    return settingsEnglish() ? QStringLiteral("sidebar/side_en.jpg") : QStringLiteral("sidebar/side.jpg");
}

void SideBar::followSettings()
{
    // Cheap to repeat: setPicture() returns at once when the name is unchanged, so a new accent
    // colour does not reload the image.
    m_picture->setPicture(pictureName());
    m_appsButton->setEnglish(settingsEnglish());
    update(); // the accent colour may have changed
}

void SideBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Color accent = Settings::instance().color();
    // Spans the current height, so it is built anew at each paint.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, toQColor(accent));
    gradient.setColorAt(1, toQColor(lerpColor(accent, 0xFF000000, 0.35)));
    painter.fillRect(rect(), gradient);
}

} // namespace lumetra
