#pragma once
// The controller's SystemClipboard on the toolkit's clipboard. A copy goes there as a picture
// (PNG with alpha, encoded only when another program asks for it) marked as this run's own, so
// that paste can tell our last copy from a picture another program put there afterwards.

#include "controller/system_clipboard.h"

#include <QByteArray>
#include <QObject>
#include <functional>

namespace lumetra {

class DesktopClipboard : public QObject, public SystemClipboard {
    Q_OBJECT
public:
    // changed runs whenever the clipboard's content changed, ours or another program's.
    explicit DesktopClipboard(std::function<void()> changed, QObject *parent = nullptr);

    void put(const Image &image) override;
    bool hasForeignImage() const override { return m_foreign; }
    Image foreignImage() const override;

    // The format that marks a copy as ours.
    static QString ownFormat();

private:
    // Asking the system clipboard what it holds may take a round trip to its owner: done once
    // per change, not on every enabled-state refresh.
    void refresh();

    std::function<void()> m_changed;
    bool m_foreign = false;
};

} // namespace lumetra
