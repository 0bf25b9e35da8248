#pragma once

#include "TarnUser.h"
#include "storage/OrderedCache.h"
#include "storage/SqlStore.h"

#include <QString>

#include <set>
#include <vector>

// The local operator accounts of the installation, in "users.db" of
// "<application folder>/data/users", mirrored in memory. A user's name is
// also the name of that user's data folder beside the database, so names are
// checked with tarn::storage::isUserFolderName.
//
// Names and passwords are texts of at most 63 bytes. Lookups return the
// cached record, which stays readable for the run; copy it before another
// operation of the store may change it.
class CUserInfoManager : public tarn::storage::SqlStore {
public:
    static CUserInfoManager* Instance();
    static void Uninstance();

    CUserInfoManager();
    ~CUserInfoManager() override;

    // Creates the folder (0700) and opens the database in it. A new database
    // gets the administrator "admin" with the configured initial password.
    bool openInApplicationFolder();

    bool readAllUsers();

    // False for a refused name or password, a name that is taken, or a failed statement.
    bool appendUser(const Tarn_UserInfo& user);
    // 1 updated, 0 updated but not cached before, -1 refused or failed (also
    // for an id without a row: nothing is cached then), -2 the new name
    // belongs to another user. The Type of a user never changes.
    int updateUser(std::int64_t id, const Tarn_UserInfo& user);
    // Deletes the row and, when the user was cached, that user's data folder.
    // False only when the row could not be deleted.
    bool removeUser(const char* name);
    bool removeUser(std::int64_t id);

    Tarn_UserInfo* getUserInfo(std::int64_t id);
    Tarn_UserInfo* getUserInfo(const char* name);
    Tarn_UserInfo* GetFirstUserInfo();
    Tarn_UserInfo* GetNextUserInfo();
    int userCount() const;
    // Copies of the cached users in id order, for walks inside the library.
    std::vector<Tarn_UserInfo> users() const;

    // -8 no such user, -7 wrong password, 1 correct. A stored password that
    // does not decipher matches nothing.
    int checkUserPassword(const char* name, const char* password);
    // -8 no such user, else the right (sign-extended) ANDed with the user's rights.
    int checkUserRight(const char* name, std::int16_t right);

    // The folder that holds the user database and the local users' data folders.
    static QString usersFolder();

protected:
    bool createTables(tarn::storage::SqlSession& session) override;

private:
    bool removeCached(Tarn_UserInfo* user);

    tarn::storage::OrderedCache<std::int64_t, Tarn_UserInfo> m_users;
    std::set<std::int64_t> m_unreadablePasswords; // guarded by m_users' lock
};
