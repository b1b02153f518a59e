#pragma once
// The offer of a newer version: "Later" closes it, "Download" closes it and opens the installer's
// link in the browser. Nothing downloaded is ever run by the program.

#include <QDialog>
#include <QUrl>
#include <functional>

namespace lumetra {

class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    UpdateDialog(const QString &displayName, const QString &remote, const QString &own, bool english,
                 QUrl installer, std::function<void(const QUrl &)> openLink, QWidget *parent = nullptr);
};

} // namespace lumetra
