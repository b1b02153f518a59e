#include "controller/history.h"

namespace lumetra {

bool Snapshot::sameAs(const Snapshot &o) const
{
    if (docSize != o.docSize || background != o.background || selectedId != o.selectedId ||
        selection != o.selection || layers.size() != o.layers.size())
        return false;
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i]->sameAs(*o.layers[i]))
            return false;
    return true;
}

void History::record(Snapshot before)
{
    m_undo.push_back(std::move(before));
    while (m_undo.size() > size_t(kLimit))
        m_undo.pop_front();
    m_redo.clear();
}

std::optional<Snapshot> History::undo(Snapshot current)
{
    if (m_undo.empty())
        return std::nullopt;
    m_redo.push_back(std::move(current));
    Snapshot step = std::move(m_undo.back());
    m_undo.pop_back();
    return step;
}

std::optional<Snapshot> History::redo(Snapshot current)
{
    if (m_redo.empty())
        return std::nullopt;
    m_undo.push_back(std::move(current)); // no trimming on redo: it only returns what undo took
    Snapshot step = std::move(m_redo.back());
    m_redo.pop_back();
    return step;
}

void History::clear()
{
    m_undo.clear();
    m_redo.clear();
}

} // namespace lumetra
