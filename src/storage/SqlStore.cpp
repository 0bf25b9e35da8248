#include "storage/SqlStore.h"

#include "Global/Log.h"
#include "storage/FileModes.h"
#include "storage/StoreErrors.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace tarn::storage {
namespace {

constexpr const char* kDriver = "QSQLITE";
// Another process (a second instance, the sqlite3 tool) may hold the file for
// a moment; wait for it instead of failing the statement.
constexpr const char* kConnectOptions = "QSQLITE_BUSY_TIMEOUT=5000";

// A commit has reached the file system before it is reported, so a killed
// process keeps every write that was reported as done.
constexpr const char* kDurability = "PRAGMA synchronous=FULL";

std::atomic<std::uint64_t> g_nextSerial{1};

std::uint64_t nextSerial() { return g_nextSerial.fetch_add(1); }

void dropConnection(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The connections that the current thread made, removed on the thread that
// made them: when the store moves to a new generation, or at thread exit.
class ThreadConnections {
public:
    ~ThreadConnections();

    QSqlDatabase get(std::uint64_t store, std::uint64_t generation, const char* base, const QString& path)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->store == store && it->generation == generation)
                return QSqlDatabase::database(it->name, false);
            if (it->store == store) {
                dropConnection(it->name);
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
        const QString name
            = QStringLiteral("%1|%2|%3|%4").arg(QLatin1String(base), path).arg(generation).arg(m_serial);
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QLatin1String(kConnectOptions));
        if (db.open())
            QSqlQuery(db).exec(QLatin1String(kDurability));
        m_entries.push_back({store, generation, name});
        return db;
    }

    void drop(std::uint64_t store)
    {
        std::erase_if(m_entries, [store](const Entry& entry) {
            if (entry.store != store)
                return false;
            dropConnection(entry.name);
            return true;
        });
    }

private:
    struct Entry {
        std::uint64_t store;
        std::uint64_t generation;
        QString name;
    };
    std::vector<Entry> m_entries;
    const std::uint64_t m_serial = nextSerial();
};

thread_local ThreadConnections t_connections;
// Set once the thread's connections are gone; a store destroyed after that
// (at the end of the process) has nothing left to drop on this thread.
thread_local bool t_connectionsGone = false;

ThreadConnections::~ThreadConnections()
{
    for (const Entry& entry : m_entries)
        dropConnection(entry.name);
    t_connectionsGone = true;
}

// Creates a missing database file readable by its owner only; SQLite gives
// its journal the same mode.
bool prepareFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return QFile::setPermissions(path, kOwnerReadWrite);
}

QString joined(std::span<const SqlColumn> columns, const char* suffix)
{
    QStringList parts;
    for (const SqlColumn& column : columns)
        parts << QLatin1String(column.name) + QLatin1String(suffix);
    return parts.join(QLatin1Char(','));
}

} // namespace

QString createTableSql(const char* table, std::span<const SqlColumn> columns)
{
    QStringList parts;
    for (const SqlColumn& column : columns)
        parts << QStringLiteral("%1 %2").arg(QLatin1String(column.name), QLatin1String(column.type));
    return QStringLiteral("CREATE TABLE %1(%2)").arg(QLatin1String(table), parts.join(QLatin1Char(',')));
}

QString insertSql(const char* table, std::span<const SqlColumn> columns)
{
    QStringList marks;
    for (std::size_t i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(QLatin1String(table), joined(columns, ""), marks.join(QLatin1Char(',')));
}

QString updateSql(const char* table, std::span<const SqlColumn> columns, const char* whereClause)
{
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(QLatin1String(table), joined(columns, "=?"), QLatin1String(whereClause));
}

SqlSession::SqlSession(std::unique_lock<std::mutex> lock, QSqlDatabase db)
    : m_lock(std::move(lock))
    , m_db(db) // QSqlDatabase has no move constructor
{
}

SqlSession::~SqlSession() = default;

QSqlQuery SqlSession::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (m_db.isOpen() && query.prepare(sql)) {
        for (const QVariant& value : values) {
            const bool nullText = value.userType() == QMetaType::QString && value.toString().isNull();
            query.addBindValue(nullText ? QVariant(QStringLiteral("")) : value);
        }
        query.exec();
    }
    if (!query.isActive() && m_db.isOpen()) {
        m_lastError = query.lastError().text();
        qCDebug(lcStore).noquote() << "statement failed:" << sql << m_lastError;
    }
    return query;
}

bool SqlSession::run(const QString& sql, const QVariantList& values) { return succeeded(exec(sql, values)); }

TableState ensureTable(SqlSession& session, const char* table, std::span<const SqlColumn> columns)
{
    if (session.run(createTableSql(table, columns)))
        return TableState::Created;
    const QString creationError = session.lastError();
    // Reading a row reads the table's root page, so a damaged table fails here.
    if (session.run(QStringLiteral("SELECT * FROM \"%1\" LIMIT 1").arg(QLatin1String(table))))
        return TableState::Existing;
    qCDebug(lcStore).noquote() << "table" << table << "cannot be made:" << creationError;
    return TableState::Unusable;
}

SqlTransaction::SqlTransaction(SqlSession& session)
    : m_session(session)
{
    m_active = m_session.run(QStringLiteral("BEGIN IMMEDIATE"));
}

SqlTransaction::~SqlTransaction()
{
    if (m_active)
        m_session.run(QStringLiteral("ROLLBACK"));
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (!m_session.run(QStringLiteral("COMMIT")))
        return false; // the destructor rolls back
    m_active = false;
    return true;
}

SqlStore::SqlStore(const char* connectionName, const char* fileName)
    : m_connectionName(connectionName)
    , m_fileName(fileName)
    , m_storeSerial(nextSerial())
{
}

SqlStore::~SqlStore()
{
    if (!t_connectionsGone)
        t_connections.drop(m_storeSerial);
}

bool SqlStore::open(const QString& folder)
{
    QString failure;
    {
        std::unique_lock lock(m_mutex);
        m_open = false;
        m_generation = nextSerial();
        m_path = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(m_fileName);
        t_connections.drop(m_storeSerial);
        if (m_path.isEmpty()) {
            failure = QStringLiteral("%1: no data folder").arg(QLatin1String(m_fileName));
        } else {
            prepareFile(m_path);
            QSqlDatabase db = threadConnection();
            if (db.isOpen()) {
                SqlSession session(std::move(lock), db);
                // SQLite reads the file only at the first statement: the schema
                // read is what finds a file that is not a database.
                if (session.run(QStringLiteral("SELECT count(*) FROM sqlite_master"))
                    && createTables(session))
                    m_open = true;
                else
                    failure = session.lastError().isEmpty()
                        ? QStringLiteral("%1: tables cannot be made").arg(QLatin1String(m_fileName))
                        : session.lastError();
            } else {
                failure = db.lastError().text();
            }
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_openError = failure;
        if (!failure.isEmpty())
            t_connections.drop(m_storeSerial);
    }
    if (!failure.isEmpty())
        reportStoreError(failure);
    return failure.isEmpty();
}

void SqlStore::close()
{
    std::lock_guard lock(m_mutex);
    m_open = false;
    m_generation = nextSerial();
    m_path.clear();
    t_connections.drop(m_storeSerial);
}

bool SqlStore::CreateTable(int)
{
    SqlSession db = session();
    return createTables(db);
}

QString SqlStore::openError() const
{
    std::lock_guard lock(m_mutex);
    return m_openError;
}

SqlSession SqlStore::session() const
{
    std::unique_lock lock(m_mutex);
    QSqlDatabase db = m_open ? threadConnection() : QSqlDatabase();
    return SqlSession(std::move(lock), db);
}

QSqlDatabase SqlStore::threadConnection() const
{
    return t_connections.get(m_storeSerial, m_generation, m_connectionName, m_path);
}

} // namespace tarn::storage
