#pragma once
// The page of the maker's applications: a header band, then one card per application with its
// icon, name, description and an action — "Installé" / "Installed" for this product, a Download
// button for a published one, "Bientôt" / "Coming soon" otherwise. Every text follows the
// is-English flag it is given, not the settings.

#include "ui/update/orvel_apps_table.h"

#include <QDialog>
#include <functional>
#include <vector>

class QAbstractButton;
class QPushButton;

namespace lumetra {

class AppsPage : public QDialog {
    Q_OBJECT
public:
    using OpenStore = std::function<void(const QString &productId)>;

    AppsPage(const QString &productId, bool english, QWidget *parent = nullptr);
    // With another list or Store opener (tests, and nothing else, need them).
    AppsPage(const QString &productId, bool english, std::vector<OrvelApp> apps, OpenStore openStore,
             QWidget *parent = nullptr);

    // The action button of the application with that identifier, or nullptr.
    QPushButton *actionOf(const QString &identifier) const;
    QAbstractButton *closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *header();
    QWidget *card(const OrvelApp &app);
    QPushButton *action(const OrvelApp &app);

    QString m_productId;
    bool m_english;
    OpenStore m_openStore;
    QAbstractButton *m_close = nullptr;
};

// Shows the page as a modal dialog over the window of context, under a barrier of black at 54 %.
void showAppsPage(QWidget *context, const QString &productId, bool english);

} // namespace lumetra
