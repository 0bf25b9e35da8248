#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tarn::storage {

// The in-memory copy of a store's table: heap records ordered by key, with
// one walk cursor shared by every caller.
//
// Records are handed out by address, and callers keep those addresses. A
// record that leaves the cache is therefore never freed while the cache
// lives: it is retired, keeps its last contents and stays readable. The
// cursor holds the key of the next entry rather than a position, so removing
// any entry, also the one under the cursor, leaves the walk on the entry
// that follows.
//
// Every member takes the cache's recursive lock; a caller that needs several
// steps to be atomic holds lock() around them. No SQL runs under this lock.
template <typename Key, typename Record> class OrderedCache {
public:
    using Lock = std::unique_lock<std::recursive_mutex>;

    Lock lock() const { return Lock(m_mutex); }

    Record* find(const Key& key) const
    {
        Lock guard(m_mutex);
        const auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : it->second;
    }

    // The first record in key order for which the predicate holds, or null.
    Record* findIf(const std::function<bool(const Record&)>& predicate) const
    {
        Lock guard(m_mutex);
        for (const auto& [key, record] : m_entries) {
            if (predicate(*record))
                return record;
        }
        return nullptr;
    }

    // Enters a new heap copy under the key unless the key is taken; returns
    // the cached record (the existing one when the key was taken).
    Record* insert(const Key& key, const Record& value)
    {
        Lock guard(m_mutex);
        if (Record* existing = find(key))
            return existing;
        m_owned.push_back(std::make_unique<Record>(value));
        Record* record = m_owned.back().get();
        m_entries.emplace(key, record);
        return record;
    }

    // Drops the entry; the record stays allocated (see above). Returns it, or null.
    Record* take(const Key& key)
    {
        Lock guard(m_mutex);
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return nullptr;
        Record* record = it->second;
        m_entries.erase(it);
        return record;
    }

    // Drops every entry; the records stay allocated.
    std::vector<Record*> takeAll()
    {
        Lock guard(m_mutex);
        std::vector<Record*> records = values();
        m_entries.clear();
        m_cursor.reset();
        return records;
    }

    Record* first()
    {
        Lock guard(m_mutex);
        m_cursor.reset();
        if (m_entries.empty())
            return nullptr;
        return advanceFrom(m_entries.begin());
    }

    Record* next()
    {
        Lock guard(m_mutex);
        if (!m_cursor)
            return nullptr;
        return advanceFrom(m_entries.lower_bound(*m_cursor));
    }

    // The n-th record in key order, counting from 0, or null.
    Record* at(std::size_t n) const
    {
        Lock guard(m_mutex);
        if (n >= m_entries.size())
            return nullptr;
        return std::next(m_entries.begin(), static_cast<std::ptrdiff_t>(n))->second;
    }

    // The position of the key in key order, or -1.
    int indexOf(const Key& key) const
    {
        Lock guard(m_mutex);
        const auto it = m_entries.find(key);
        return it == m_entries.end() ? -1 : static_cast<int>(std::distance(m_entries.begin(), it));
    }

    std::vector<Key> keys() const
    {
        Lock guard(m_mutex);
        std::vector<Key> result;
        for (const auto& entry : m_entries)
            result.push_back(entry.first);
        return result;
    }

    std::vector<Record*> values() const
    {
        Lock guard(m_mutex);
        std::vector<Record*> result;
        for (const auto& entry : m_entries)
            result.push_back(entry.second);
        return result;
    }

    // Copies of the records for which the predicate holds (all without
    // one), in key order: what a walk inside the library iterates over.
    std::vector<Record> copies(const std::function<bool(const Record&)>& predicate = {}) const
    {
        Lock guard(m_mutex);
        std::vector<Record> result;
        for (const auto& entry : m_entries) {
            if (!predicate || predicate(*entry.second))
                result.push_back(*entry.second);
        }
        return result;
    }

    std::optional<Key> lastKey() const
    {
        Lock guard(m_mutex);
        if (m_entries.empty())
            return std::nullopt;
        return m_entries.rbegin()->first;
    }

    std::size_t size() const
    {
        Lock guard(m_mutex);
        return m_entries.size();
    }

    // Every record ever cached, retired ones included.
    template <typename Visitor> void forEachOwned(Visitor&& visit)
    {
        Lock guard(m_mutex);
        for (const auto& record : m_owned)
            visit(*record);
    }

private:
    using Map = std::map<Key, Record*>;

    Record* advanceFrom(typename Map::const_iterator it)
    {
        if (it == m_entries.end()) {
            m_cursor.reset();
            return nullptr;
        }
        Record* record = it->second;
        const auto following = std::next(it);
        if (following == m_entries.end())
            m_cursor.reset();
        else
            m_cursor = following->first;
        return record;
    }

    mutable std::recursive_mutex m_mutex;
    Map m_entries;
    std::vector<std::unique_ptr<Record>> m_owned;
    std::optional<Key> m_cursor;
};

} // namespace tarn::storage
