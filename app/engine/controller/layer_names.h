#pragma once
// The names the editor gives the layers it makes, in the interface language. The editor page sets
// the language on its controller from the settings, so the operations never read a global.

#include <QString>

namespace lumetra {

struct LayerNames {
    bool french = true;

    QString text() const { return pick(QStringLiteral("Texte"), QStringLiteral("Text")); }
    // "Calque 3": a new blank layer, numbered after the layers already there.
    QString layer(int number) const
    {
        return pick(QStringLiteral("Calque "), QStringLiteral("Layer ")) + QString::number(number);
    }
    QString copyOf(const QString &name) const
    {
        return name + pick(QStringLiteral(" (copie)"), QStringLiteral(" (copy)"));
    }
    QString background() const { return pick(QStringLiteral("Fond"), QStringLiteral("Background")); }
    QString pasted() const { return pick(QStringLiteral("Collage"), QStringLiteral("Pasted")); }
    QString frame() const { return pick(QStringLiteral("Cadre"), QStringLiteral("Frame")); }

private:
    QString pick(const QString &fr, const QString &en) const { return french ? fr : en; }
};

} // namespace lumetra
