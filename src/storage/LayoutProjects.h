#pragma once

#include "storage/LayoutSlots.h"
#include "storage/OrderedCache.h"
#include "storage/SqlStore.h"

#include <QSqlQuery>

#include <cstdint>
#include <functional>
#include <vector>

namespace tarn::storage {

// The cached projects of a tour or view-layout store, keyed by the record's
// key field, with the writes that keep a project row, its 64 window rows and
// the cache in step: the database first, in one transaction, and the cache
// only once the transaction is committed.
template <typename Record, std::int32_t Record::*Key> class LayoutProjects {
public:
    // Writes the project row (insert or update) and its window rows; runs
    // inside the transaction that append and update hold.
    using Write = bool (*)(SqlSession& db, const Record& project, bool isNew);

    LayoutProjects(const SqlStore& store, Write write, const char* projectTable)
        : m_store(store)
        , m_write(write)
        , m_projectTable(projectTable)
    {
    }

    OrderedCache<int, Record>& cache() { return m_cache; }
    const OrderedCache<int, Record>& cache() const { return m_cache; }

    // The new key is the largest cached one + 1, or 1; it is written into the record.
    bool append(Record* project)
    {
        if (!project)
            return false;
        SqlSession db = m_store.session(); // also keeps two appends from taking one key
        Record copy = *project;
        copy.*Key = m_cache.lastKey().value_or(0) + 1;
        if (!writeCommitted(db, copy, true))
            return false;
        project->*Key = copy.*Key;
        m_cache.insert(copy.*Key, copy);
        return true;
    }

    // False, changing nothing, for a key that is not cached.
    bool update(int key, const Record* project)
    {
        if (!project || !m_cache.find(key))
            return false;
        Record copy = *project;
        copy.*Key = key;
        SqlSession db = m_store.session();
        if (!writeCommitted(db, copy, false))
            return false;
        auto lock = m_cache.lock();
        Record* cached = m_cache.find(key);
        if (cached)
            *cached = copy;
        return cached != nullptr;
    }

    // Deletes the projects whose `column` holds `value` with their window rows
    // (those whose `slotColumn` holds it), then drops the cached projects for
    // which `matches` holds.
    bool remove(const char* column, const char* slotColumn, int value,
        const std::function<bool(const Record&)>& matches)
    {
        SqlSession db = m_store.session();
        SqlTransaction transaction(db);
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2=?")
                                .arg(QLatin1String(m_projectTable), QLatin1String(column));
        if (!db.run(sql, {value}) || !deleteLayoutSlots(db, slotColumn, value) || !transaction.commit())
            return false;
        auto lock = m_cache.lock();
        for (const Record* project : m_cache.values()) {
            if (matches(*project))
                m_cache.take(project->*Key);
        }
        return true;
    }

    // Fills a zeroed record from a project row.
    using ReadRow = void (*)(const QSqlQuery& row, Record& project);

    // Reads every project row with its window rows and replaces the cache by
    // them; the first row of a key wins. False, with the cache as it was,
    // when the table cannot be read.
    bool load(const LayoutSlotTable& slots, ReadRow read)
    {
        std::vector<Record> projects;
        {
            SqlSession db = m_store.session();
            QSqlQuery rows
                = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(m_projectTable)));
            if (!succeeded(rows))
                return false;
            while (rows.next()) {
                Record project{};
                read(rows, project);
                projects.push_back(project);
            }
            for (Record& project : projects)
                readLayoutSlots(db, slots, project.*Key, project.Windows);
        }
        auto lock = m_cache.lock();
        m_cache.takeAll();
        for (const Record& project : projects)
            m_cache.insert(project.*Key, project);
        return true;
    }

private:
    bool writeCommitted(SqlSession& db, const Record& project, bool isNew)
    {
        SqlTransaction transaction(db);
        return m_write(db, project, isNew) && transaction.commit();
    }

    const SqlStore& m_store;
    const Write m_write;
    const char* const m_projectTable;
    OrderedCache<int, Record> m_cache;
};

} // namespace tarn::storage
