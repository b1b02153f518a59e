#pragma once
// The modal "Language and color" dialog, a card like the program's other dialogs: a language
// selector, the application colours and OK. It follows every settings change while it is open.

#include <QDialog>

class QLabel;
class QPushButton;

namespace lumetra {

class SwatchGrid;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);

    QPushButton *frenchButton() const { return m_fr; }
    QPushButton *englishButton() const { return m_en; }
    SwatchGrid *swatches() const { return m_swatches; }
    QPushButton *okButton() const { return m_ok; }
    QLabel *titleLabel() const { return m_title; }

    // Shows the dialog modally over the parent and returns when it is closed.
    static void showModal(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    void applyColors();

    QLabel *m_title;
    QLabel *m_languageHeading;
    QLabel *m_colorHeading;
    QPushButton *m_fr;
    QPushButton *m_en;
    SwatchGrid *m_swatches;
    QPushButton *m_ok;
};

} // namespace lumetra
