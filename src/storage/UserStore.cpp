#include "storage/UserStore.h"

#include "Global/AppConfig.h"
#include "Global/AppPaths.h"
#include "Global/Log.h"
#include "Global/Singleton.h"
#include "storage/StoredPasswords.h"
#include "storage/TextFields.h"
#include "storage/UserFolders.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <cstring>

using namespace tarn::storage;

namespace {

tarn::SingletonSlot<CUserInfoManager> g_instance;

constexpr std::array<SqlColumn, 5> kUserColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"Name", "VARCHAR(64) NOT NULL UNIQUE"},
    {"Password", "VARCHAR(64)"},
    {"Type", "INTEGER NOT NULL"},
    {"Right", "INTEGER NOT NULL"},
}};

constexpr const char* kAdministratorName = "admin";
// SQLite's result code of a violated constraint; Name is the only column
// whose constraint a bound, non-null value can break.
constexpr const char* kConstraintCode = "19";

bool usableName(const char* name)
{
    return name && std::strlen(name) < sizeof(Tarn_UserInfo::Name)
        && isUserFolderName(QString::fromLocal8Bit(name));
}

bool usable(const Tarn_UserInfo& user)
{
    return strnlen(user.Name, sizeof user.Name) < sizeof user.Name && usableName(user.Name)
        && strnlen(user.Password, sizeof user.Password) < sizeof user.Password;
}

QString userFolder(const char (&name)[64])
{
    return CUserInfoManager::usersFolder() + QLatin1Char('/') + fieldText(name);
}

QVariant id64(std::int64_t id) { return QVariant::fromValue<qlonglong>(id); }

} // namespace

CUserInfoManager* CUserInfoManager::Instance()
{
    return g_instance.get([] { return new CUserInfoManager(); });
}

void CUserInfoManager::Uninstance() { g_instance.reset(); }

CUserInfoManager::CUserInfoManager()
    : SqlStore("users", "users.db")
{
}

CUserInfoManager::~CUserInfoManager() = default;

QString CUserInfoManager::usersFolder() { return tarn::applicationDir() + QStringLiteral("/data/users"); }

bool CUserInfoManager::openInApplicationFolder()
{
    createUserFolder(tarn::applicationDir() + QStringLiteral("/data"));
    createUserFolder(usersFolder());
    return open(usersFolder());
}

bool CUserInfoManager::createTables(SqlSession& session)
{
    // Only a new table gets the administrator: a deleted administrator is
    // not recreated.
    const TableState users = ensureTable(session, "Users", kUserColumns);
    if (users != TableState::Created)
        return users == TableState::Existing;
    QSqlQuery administrators = session.exec(QStringLiteral("SELECT ID FROM Users WHERE Type=0"));
    if (!succeeded(administrators) || administrators.next())
        return true;
    Tarn_UserInfo admin{};
    setField(admin.Password, tarn::appSetting(tarn::AppSetting::InitialAdminPassword));
    session.run(QStringLiteral("INSERT INTO Users(Name,Password,Type,Right) VALUES(?,?,?,?)"),
        {QLatin1String(kAdministratorName), storedUserPassword(admin.Password), kTarnUserTypeAdministrator,
            kTarnAllRights});
    return true;
}

bool CUserInfoManager::readAllUsers()
{
    struct Row {
        Tarn_UserInfo user;
        bool readable;
    };
    std::vector<Row> rows;
    {
        SqlSession db = session();
        QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM Users"));
        if (!succeeded(query))
            return false;
        while (query.next()) {
            Row row{};
            row.user.ID = query.value(0).toLongLong();
            setField(row.user.Name, query.value(1).toString());
            row.readable = readUserPassword(query.value(2).toString(), row.user.Password);
            row.user.Type = query.value(3).toInt();
            row.user.Right = query.value(4).toInt();
            row.user.AccountType = Account_Local;
            rows.push_back(row);
        }
    }
    auto lock = m_users.lock();
    m_users.takeAll();
    m_unreadablePasswords.clear();
    for (const Row& row : rows) {
        if (m_users.find(row.user.ID))
            continue;
        m_users.insert(row.user.ID, row.user);
        if (!row.readable)
            m_unreadablePasswords.insert(row.user.ID);
    }
    return true;
}

bool CUserInfoManager::appendUser(const Tarn_UserInfo& user)
{
    if (!usable(user))
        return false;
    const QString stored = storedUserPassword(user.Password);
    if (stored.isEmpty())
        return false;
    std::int64_t id = 0;
    {
        SqlSession db = session();
        const QSqlQuery insert
            = db.exec(QStringLiteral("INSERT INTO Users(Name,Password,Type,Right) VALUES(?,?,?,?)"),
                {fieldText(user.Name), stored, user.Type, user.Right});
        if (!succeeded(insert))
            return false;
        id = insert.lastInsertId().toLongLong();
    }
    Tarn_UserInfo copy = user;
    copy.ID = id;
    copy.AccountType = Account_Local;
    auto lock = m_users.lock();
    m_users.insert(id, copy);
    return true;
}

int CUserInfoManager::updateUser(std::int64_t id, const Tarn_UserInfo& user)
{
    if (!usable(user))
        return -1;
    const QString stored = storedUserPassword(user.Password);
    if (stored.isEmpty())
        return -1;
    {
        SqlSession db = session();
        const QSqlQuery update
            = db.exec(QStringLiteral("UPDATE Users SET Name=?,Password=?,Right=? WHERE ID=?"),
                {fieldText(user.Name), stored, user.Right, id64(id)});
        if (!succeeded(update)) {
            const QSqlError error = update.lastError();
            qCDebug(lcStore) << "---->>>>> UpdateUser :" << error.text() << fieldText(user.Name);
            return error.nativeErrorCode() == QLatin1String(kConstraintCode) ? -2 : -1;
        }
        if (update.numRowsAffected() != 1)
            return -1;
    }
    auto lock = m_users.lock();
    m_unreadablePasswords.erase(id);
    Tarn_UserInfo copy = user;
    copy.ID = id;
    copy.AccountType = Account_Local;
    if (Tarn_UserInfo* cached = m_users.find(id)) {
        copy.Type = cached->Type;
        *cached = copy;
        return 1;
    }
    copy.Type = kTarnUserTypeOrdinary;
    m_users.insert(id, copy);
    return 0;
}

bool CUserInfoManager::removeCached(Tarn_UserInfo* user)
{
    if (!user)
        return true;
    if (isUserFolderName(fieldText(user->Name)))
        removeUserFolder(userFolder(user->Name));
    auto lock = m_users.lock();
    m_users.take(user->ID);
    m_unreadablePasswords.erase(user->ID);
    return true;
}

bool CUserInfoManager::removeUser(const char* name)
{
    if (!name)
        return false;
    SqlSession db = session();
    if (!db.run(QStringLiteral("DELETE FROM Users WHERE Name=?"), {QString::fromLocal8Bit(name)}))
        return false;
    return removeCached(getUserInfo(name));
}

bool CUserInfoManager::removeUser(std::int64_t id)
{
    SqlSession db = session();
    if (!db.run(QStringLiteral("DELETE FROM Users WHERE ID=?"), {id64(id)}))
        return false;
    return removeCached(getUserInfo(id));
}

Tarn_UserInfo* CUserInfoManager::getUserInfo(std::int64_t id) { return m_users.find(id); }

Tarn_UserInfo* CUserInfoManager::getUserInfo(const char* name)
{
    if (!name)
        return nullptr;
    const QByteArray wanted(name);
    return m_users.findIf([&](const Tarn_UserInfo& user) { return fieldBytes(user.Name) == wanted; });
}

Tarn_UserInfo* CUserInfoManager::GetFirstUserInfo() { return m_users.first(); }

Tarn_UserInfo* CUserInfoManager::GetNextUserInfo() { return m_users.next(); }

int CUserInfoManager::userCount() const { return static_cast<int>(m_users.size()); }

std::vector<Tarn_UserInfo> CUserInfoManager::users() const { return m_users.copies(); }

int CUserInfoManager::checkUserPassword(const char* name, const char* password)
{
    auto lock = m_users.lock();
    const Tarn_UserInfo* user = getUserInfo(name);
    if (!user)
        return -8;
    if (!password || m_unreadablePasswords.count(user->ID))
        return -7;
    return fieldBytes(user->Password) == QByteArray(password) ? 1 : -7;
}

int CUserInfoManager::checkUserRight(const char* name, std::int16_t right)
{
    auto lock = m_users.lock();
    const Tarn_UserInfo* user = getUserInfo(name);
    if (!user)
        return -8;
    return static_cast<std::int32_t>(right) & user->Right;
}
