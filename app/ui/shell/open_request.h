#pragma once
// An observable "open this file" slot: the shell writes the path the editor must open, the editor
// page takes it (and clears it) when it is notified. Files to come in as a drop (the other files
// the program was started with) wait beside it and are taken the same way.

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace lumetra {

class OpenRequest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString> &value() const { return m_value; }
    void set(std::optional<QString> value)
    {
        m_value = std::move(value);
        emit changed();
    }
    // Gives the pending path and clears the slot.
    std::optional<QString> take()
    {
        std::optional<QString> out;
        out.swap(m_value);
        return out;
    }

    const QStringList &dropped() const { return m_dropped; }
    void setDropped(QStringList paths)
    {
        m_dropped = std::move(paths);
        emit changed();
    }
    QStringList takeDropped() { return std::exchange(m_dropped, {}); }

signals:
    void changed();

private:
    std::optional<QString> m_value;
    QStringList m_dropped;
};

} // namespace lumetra
