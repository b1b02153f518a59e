#pragma once
// The left edge of the editor: the side column and the strip that folds and unfolds it. Whether the
// column is open is the settings' side-bar flag, so it is kept across runs; the width change is
// animated over 180 ms.

#include <QWidget>

class QVariantAnimation;

namespace lumetra {

class FoldStrip;
class SideBar;

class SideBarFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 180;

    explicit SideBarFrame(QWidget *parent = nullptr);

    SideBar *sideBar() const { return m_sideBar; }
    FoldStrip *foldStrip() const { return m_strip; }
    // The column's width now (it is animated towards 240 or 0).
    int columnWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followSettings();

    QWidget *m_column;
    SideBar *m_sideBar;
    FoldStrip *m_strip;
    QVariantAnimation *m_animation;
    bool m_open;
};

} // namespace lumetra
