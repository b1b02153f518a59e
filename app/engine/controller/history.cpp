#include "controller/history.h"

namespace lumetra {

void History::record(Document before)
{
    m_undo.push_back(std::move(before));
    while (m_undo.size() > size_t(kLimit))
        m_undo.pop_front();
    m_redo.clear();
}

std::optional<Document> History::undo(Document current)
{
    if (m_undo.empty())
        return std::nullopt;
    m_redo.push_back(std::move(current));
    Document step = std::move(m_undo.back());
    m_undo.pop_back();
    return step;
}

std::optional<Document> History::redo(Document current)
{
    if (m_redo.empty())
        return std::nullopt;
    m_undo.push_back(std::move(current)); // no trimming on redo: it only returns what undo took
    Document step = std::move(m_redo.back());
    m_redo.pop_back();
    return step;
}

void History::clear()
{
    m_undo.clear();
    m_redo.clear();
}

} // namespace lumetra
