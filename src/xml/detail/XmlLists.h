#pragma once

// Helpers for the documents' lists of owned objects.

#include <algorithm>
#include <list>
#include <memory>

namespace tarn::xml {

template <class T> using OwnedList = std::list<std::unique_ptr<T>>;

// The first object that satisfies the predicate, or null.
template <class T, class Predicate> T* findObject(const OwnedList<T>& list, Predicate matches)
{
    const auto found
        = std::find_if(list.begin(), list.end(), [&](const auto& item) { return matches(*item); });
    return found == list.end() ? nullptr : found->get();
}

// The position of the first object that satisfies the predicate, or the end.
template <class List, class Predicate> auto findPosition(List& list, Predicate matches)
{
    return std::find_if(list.begin(), list.end(), [&](const auto& item) { return matches(*item); });
}

// Appends a new object and returns it.
template <class T, class... Args> T* appendObject(OwnedList<T>& list, Args&&... args)
{
    return list.emplace_back(std::make_unique<T>(std::forward<Args>(args)...)).get();
}

} // namespace tarn::xml
