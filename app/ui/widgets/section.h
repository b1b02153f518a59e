#pragma once
// A titled group of a side panel: the title in upper case and the accent colour above its children.

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace lumetra {

class Section : public QWidget {
    Q_OBJECT
public:
    explicit Section(const QString &title, QWidget *parent = nullptr);

    // The title as given; it is shown in upper case.
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    QLabel *titleLabel() const { return m_titleLabel; }

    // The children go below the title, one under the other.
    void addWidget(QWidget *child);
    QVBoxLayout *body() const { return m_body; }

private:
    QString m_title;
    QLabel *m_titleLabel;
    QVBoxLayout *m_body;
};

} // namespace lumetra
