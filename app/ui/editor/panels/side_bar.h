#pragma once
// The side column, 240 wide: the application's picture for the current language over the button
// that opens the maker's applications, on a vertical gradient of the accent colour.

#include <QWidget>

namespace lumetra {

class AppsButton;
class SidePicture;

class SideBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 240;

    explicit SideBar(QWidget *parent = nullptr);

    AppsButton *appsButton() const { return m_appsButton; }
    // The asset shown for the current language ("sidebar/side.jpg" or "sidebar/side_en.jpg").
    QString pictureName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void followSettings();

    SidePicture *m_picture;
    AppsButton *m_appsButton;
};

} // namespace lumetra
