#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>

namespace tarn::storage {

// One column of a table: its name and its declared type, in table order.
// Rows are read by position, so a table's column list is also its read order.
struct SqlColumn {
    const char* name;
    const char* type;
};

void columnMissingFromTable(); // never defined: reaching it stops the compile

// The position of a named column in its table, found at compile time, so
// a reader names the column and the table alone holds the order.
consteval int columnIndex(std::span<const SqlColumn> columns, std::string_view name)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (std::string_view(columns[i].name) == name)
            return static_cast<int>(i);
    }
    columnMissingFromTable();
    return -1;
}

// Statement texts built from a column table. Values are always bound, never
// pasted: these texts hold only names from the tables and "?" placeholders.
QString createTableSql(const char* table, std::span<const SqlColumn> columns);
QString insertSql(const char* table, std::span<const SqlColumn> columns);
QString updateSql(const char* table, std::span<const SqlColumn> columns, const char* whereClause);

class SqlStore;

// Exclusive use of a store's database on the calling thread. Statements of
// one store run one at a time: a session holds the store's statement lock
// for as long as it lives, so keep it short and never take a cache lock
// that another thread may hold while waiting for this one.
class SqlSession {
public:
    SqlSession(SqlSession&&) = default;
    ~SqlSession();

    // Whether the store's database is open. When it is not, every statement fails.
    bool isOpen() const { return m_db.isOpen(); }

    // Prepares the statement, binds the values in order and runs it. A null
    // QString binds as an empty text, never as NULL. Check the result with
    // succeeded(); a failure is written to the tarn.store log category.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    bool run(const QString& sql, const QVariantList& values = {});

    QSqlDatabase& database() { return m_db; }

    // The database's error text of the last statement that failed in this
    // session; empty while none has.
    const QString& lastError() const { return m_lastError; }

private:
    friend class SqlStore;
    SqlSession(std::unique_lock<std::mutex> lock, QSqlDatabase db);

    std::unique_lock<std::mutex> m_lock;
    QSqlDatabase m_db;
    QString m_lastError;
};

// Whether a statement run by SqlSession::exec succeeded.
inline bool succeeded(const QSqlQuery& query) { return query.isActive(); }

// What a table creation at open left: a new table, one that was there
// already, or no table that can be used (the store then does not open).
enum class TableState { Created, Existing, Unusable };

// Creates the table. When the creation fails, the table counts as existing
// only if a table of that name can be read; anything else (a file that is no
// database, a damaged page, a folder that cannot be written) is Unusable.
TableState ensureTable(SqlSession& session, const char* table, std::span<const SqlColumn> columns);

// BEGIN IMMEDIATE ... COMMIT, rolled back on every path that does not commit.
// A crash before the commit leaves the database as it was before the begin.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlSession& session);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool active() const { return m_active; }
    bool commit();

private:
    SqlSession& m_session;
    bool m_active = false;
};

// The base of every SQLite store: one database file in a folder given at
// open, reopened on another folder when the user changes.
//
// Qt allows a connection only on the thread that made it, and the stores are
// used from many threads. Each thread therefore gets its own connection per
// store and file, named after both, made on first use and removed when the
// thread ends or the store is reopened. All connections of a store share one
// statement lock, so its statements still run one at a time.
class SqlStore {
public:
    SqlStore(const char* connectionName, const char* fileName);
    virtual ~SqlStore();
    SqlStore(const SqlStore&) = delete;
    SqlStore& operator=(const SqlStore&) = delete;

    // Closes the store and opens "<folder>/<file name>", creating the file
    // (mode 0600) and the tables. Returns whether it opened. A file that is
    // not a database, or whose tables can neither be made nor read, does not
    // open either. The store then reports the database's error text
    // (reportStoreError) and stays closed: every statement fails, the rest
    // goes on, and the file is left as it is for the user to recover.
    bool open(const QString& folder);

    // Closes the store. Connections of other threads are dropped at their
    // next use of the store or when their thread ends; neither runs statements.
    void close();

    // Creates the tables again; a table that exists is left as it is.
    // Whether every table is there to use.
    bool CreateTable(int ignored);

    bool isOpen() const { return m_open.load(); }
    // The error text of the last open that failed; empty after one that succeeded.
    QString openError() const;

    SqlSession session() const;

protected:
    // Creates the tables at every open; a table that exists is left as it
    // is. False when a table the store needs is Unusable (ensureTable).
    virtual bool createTables(SqlSession& session) = 0;

    const char* connectionName() const { return m_connectionName; }

private:
    QSqlDatabase threadConnection() const;

    const char* m_connectionName;
    const char* m_fileName;
    const std::uint64_t m_storeSerial;
    mutable std::mutex m_mutex; // the statement lock; also guards the path and generation
    QString m_path;
    QString m_openError;
    std::uint64_t m_generation = 0;
    std::atomic<bool> m_open{false};
};

} // namespace tarn::storage
