#pragma once

#include "../XmlResult.h"

#include <iterator>
#include <optional>

namespace tarn::xml {

// The walk cursor of a document list or map (std::list or std::map, whose
// iterators survive changes elsewhere in the container). It remembers the
// element handed out last and the one the next step hands out; removing
// either through `erase` keeps the walk on course, so a walk never touches a
// freed element and never skips one.
template <class Container> class Walk {
public:
    using iterator = typename Container::iterator;

    explicit Walk(Container& items)
        : m_items(&items)
        , m_current(items.end())
        , m_next(items.end())
    {
    }

    // A walk belongs to its owner's container; an owner's copy starts its own.
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Both positions at the end: the next step finds nothing.
    void reset() { m_current = m_next = m_items->end(); }

    // Puts the walk on the first element and returns it (end when empty).
    iterator first()
    {
        m_current = m_items->begin();
        m_next = m_current == m_items->end() ? m_current : std::next(m_current);
        return m_current;
    }

    // Moves to the element after the last one handed out and returns it (end
    // at the end).
    iterator advance()
    {
        m_current = m_next;
        if (m_next != m_items->end())
            ++m_next;
        return m_current;
    }

    // The element handed out last, or end when there is none or it was removed.
    iterator current() const { return m_current; }

    // Removes the element and returns the one after it.
    iterator erase(iterator at)
    {
        const bool wasCurrent = at == m_current;
        const bool wasNext = at == m_next;
        const iterator after = m_items->erase(at);
        if (wasCurrent)
            m_current = m_items->end();
        if (wasNext)
            m_next = after;
        return after;
    }

    // Removes every element.
    void clear()
    {
        m_items->clear();
        reset();
    }

private:
    Container* m_items;
    iterator m_current;
    iterator m_next;
};

} // namespace tarn::xml

namespace tarn::xml {

// The object at a position of a list of owned objects, or null at its end.
template <class List> auto* objectAt(const List& list, typename List::const_iterator at)
{
    return at == list.end() ? nullptr : at->get();
}

} // namespace tarn::xml

namespace tarn::xml {

// Copies the value at a position of a list of values into `out`:
// TARN_XML_OK, or TARN_XML_NOT_FOUND at the end (out then unchanged).
template <class List, class Value> int copyAt(const List& list, typename List::const_iterator at, Value& out)
{
    if (at == list.end())
        return TARN_XML_NOT_FOUND;
    out = *at;
    return TARN_XML_OK;
}

} // namespace tarn::xml
