#pragma once
// An observable "open this file" slot: the shell writes the path the editor must open, the editor
// page takes it (and clears it) when it is notified.

#include <QObject>
#include <QString>
#include <optional>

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

signals:
    void changed();

private:
    std::optional<QString> m_value;
};

} // namespace lumetra
