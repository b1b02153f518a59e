#pragma once
// The names the menus give the pixel filters, by filter key, in menu-table order.

#include <QString>
#include <span>

namespace lumetra {

struct FilterLabel {
    const char *key;
    QString french;
    QString english;
};

std::span<const FilterLabel> filterLabels();
// The label of key in the interface language; the key itself when it has none.
QString filterLabel(const QString &key);

} // namespace lumetra
