#pragma once
// The picture button at the bottom of the side bar that opens the page of the maker's applications.
// Hovering grows it by 3 % over 140 ms and brightens its red glow.

#include <QAbstractButton>
#include <QImage>

class QVariantAnimation;

namespace lumetra {

class AppsButton : public QAbstractButton {
    Q_OBJECT
public:
    AppsButton(const QString &productId, bool english, QWidget *parent = nullptr);

    // Swaps the picture and the tooltip at once.
    void setEnglish(bool english);
    bool isEnglish() const { return m_english; }
    // The asset the current language shows ("apps/button_en.png" or "apps/button.png").
    QString pictureName() const;
    bool isHovered() const { return m_hovered; }
    // 0 at rest, 1 fully grown.
    double growth() const { return m_growth; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    QString m_productId;
    bool m_english = false;
    bool m_hovered = false;
    double m_growth = 0;
    QImage m_picture;
    QVariantAnimation *m_animation;
};

} // namespace lumetra
