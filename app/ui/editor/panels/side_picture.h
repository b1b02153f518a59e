#pragma once
// A picture scaled to the width it is given, with rounded corners and a soft shadow under it.

#include <QImage>
#include <QWidget>

namespace lumetra {

class SidePicture : public QWidget {
    Q_OBJECT
public:
    explicit SidePicture(QWidget *parent = nullptr);

    // Loads the asset; a missing one leaves the place empty.
    void setPicture(const QString &assetName);
    QString pictureName() const { return m_name; }
    bool hasPicture() const { return !m_image.isNull(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {216, heightForWidth(216)}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QImage m_image;
};

} // namespace lumetra
