// The logged-in user, the change of user and the local user list.
#include "Global/DataCenter.h"

#include "Global/AppPaths.h"
#include "Global/RecordData.h"
#include "storage/AlarmStore.h"
#include "storage/DeviceStore.h"
#include "storage/RecordIndex.h"
#include "storage/TextFields.h"
#include "storage/TourStore.h"
#include "storage/UserFolders.h"
#include "storage/UserStore.h"
#include "storage/ViewStore.h"

#include <QFileInfo>

#include <array>
#include <cstring>

using tarn::storage::fieldText;

namespace {

constexpr int kRightBits = 32;

// The user data folders below the application folder, by account type.
QString dataFolderOf(const Tarn_UserInfo& user)
{
    const QString name = fieldText(user.Name);
    switch (user.AccountType) {
    case Account_Local:
        return tarn::applicationDir() + QStringLiteral("/data/users/") + name;
    case Account_Cloud:
        return tarn::applicationDir() + QStringLiteral("/data/cloudusers/") + name;
    default:
        return {};
    }
}

// Whether a name or password of the host fits a user record with its
// terminator; a longer one would be cut into another text.
bool fitsUserField(const char* text) { return std::strlen(text) < sizeof(Tarn_UserInfo::Name); }

// The stores of the user data folder, which follow it when it moves. Asked
// afresh each time: a release of the data store releases them too.
std::array<tarn::storage::SqlStore*, 5> userFolderStores()
{
    return {CDeviceInfoManager::Instance(), CTourInfoManager::Instance(), CViewProjectInfoManager::Instance(),
        CAlarmManager::Instance(), CStorageManager::Instance()};
}

} // namespace

Tarn_UserInfo CDataCenter::currentUser() const
{
    std::lock_guard lock(m_userMutex);
    return m_currentUser;
}

void CDataCenter::setCurrentUser(Tarn_UserInfo user)
{
    {
        std::lock_guard lock(m_userMutex);
        m_currentUser = user;
        if (user.AccountType == Account_Local || user.AccountType == Account_Cloud)
            m_localAccount = user.AccountType == Account_Local;
    }
    CDeviceInfoManager::m_deviceSource = user.AccountType;
    setUserDataDir(dataFolderOf(user));
}

bool CDataCenter::isCurrentUser(const Tarn_UserInfo& user) const
{
    const Tarn_UserInfo current = currentUser();
    return current.AccountType == user.AccountType
        && std::strncmp(current.Name, user.Name, sizeof user.Name) == 0 && current.Name[0] != '\0';
}

void CDataCenter::changeUser(const Tarn_UserInfo& user, const std::vector<Tarn_DeviceInfo>& accountDevices)
{
    std::lock_guard change(m_changeUserMutex);
    StopReadAllDataThread();
    std::vector<Tarn_DeviceInfo> online = devices();
    std::erase_if(online, [](const Tarn_DeviceInfo& device) { return device.LoginID <= 0; });
    logoutDevices(online);
    // The folders the host set for the user who leaves are theirs: they go
    // to that user's file before the marks are cleared for the next one.
    // Before the first user there is no such file; what the host set then
    // goes with the user who comes.
    if (!userDataDir().isEmpty())
        saveSettings();
    setCurrentUser(user);
    tarn::storage::createUserFolder(userDataDir());
    reopenUserStores();
    clearUserCaches();
    for (Tarn_DeviceInfo device : accountDevices)
        AddDevInfo(&device, AddChecked);
    StartReadAllDataThread();
}

bool CDataCenter::GetUserRightPower(int right) const
{
    const unsigned bit = static_cast<unsigned>(right) % kRightBits;
    return (static_cast<std::uint32_t>(currentUser().Right) >> bit) & 1U;
}

Tarn_UserInfo* CDataCenter::GetFirstUser() { return CUserInfoManager::Instance()->GetFirstUserInfo(); }

Tarn_UserInfo* CDataCenter::GetNextUser() { return CUserInfoManager::Instance()->GetNextUserInfo(); }

std::optional<Tarn_UserInfo> CDataCenter::GetUserInfo(const char* name)
{
    if (!name)
        return std::nullopt;
    const Tarn_UserInfo* user = CUserInfoManager::Instance()->getUserInfo(name);
    if (!user)
        return std::nullopt;
    return *user;
}

int CDataCenter::AddUser(const char* name, const char* password, int right)
{
    if (!name || !password || !fitsUserField(name) || !fitsUserField(password)
        || !tarn::storage::isUserFolderName(QString::fromLocal8Bit(name)))
        return TARN_CLIENT_ERROR_PARAM;
    if (GetUserInfo(name))
        return TARN_CLIENT_ERROR_USER_NAMEHASEXIST;
    Tarn_UserInfo user{};
    tarn::storage::setField(user.Name, QByteArray(name));
    tarn::storage::setField(user.Password, QByteArray(password));
    user.AccountType = Account_Local;
    user.Type = kTarnUserTypeOrdinary;
    user.Right = right;
    return CUserInfoManager::Instance()->appendUser(user) ? TARN_CLIENT_OK : TARN_CLIENT_ERROR_PARAM;
}

int CDataCenter::RemoveUser(const char* name)
{
    if (!name)
        return TARN_CLIENT_ERROR_PARAM;
    if (!GetUserInfo(name))
        return TARN_CLIENT_ERROR_NO_USER;
    return CUserInfoManager::Instance()->removeUser(name) ? 1 : 0;
}

int CDataCenter::UpdateUserInfo(const char* name, Tarn_UserInfo* user)
{
    if (!name || !user)
        return TARN_CLIENT_ERROR_PARAM;
    const std::optional<Tarn_UserInfo> found = GetUserInfo(name);
    if (!found)
        return TARN_CLIENT_ERROR_NO_USER;
    const QString oldName = fieldText(found->Name);
    const QString newName = fieldText(user->Name);
    if (newName == oldName)
        return CUserInfoManager::Instance()->updateUser(found->ID, *user);
    if (GetUserInfo(user->Name))
        return TARN_CLIENT_ERROR_USER_NAMEHASEXIST;
    if (!tarn::storage::isUserFolderName(newName))
        return TARN_CLIENT_ERROR_PARAM;
    return renameUserFolder(*found, *user);
}

int CDataCenter::renameUserFolder(const Tarn_UserInfo& old, const Tarn_UserInfo& renamed)
{
    std::lock_guard change(m_changeUserMutex);
    const QString from = dataFolderOf(old);
    Tarn_UserInfo target = renamed;
    target.AccountType = Account_Local;
    const QString to = dataFolderOf(target);
    const bool loggedIn = isCurrentUser(old);
    if (loggedIn) {
        StopReadAllDataThread();
        // The folders the host set go into the file that moves with the
        // user, which then takes the new folder's name in them.
        saveSettings();
        for (tarn::storage::SqlStore* store : userFolderStores())
            store->close();
    }
    // The folder moves first: when it cannot, nothing has changed yet.
    const bool hasFolder = QFileInfo(from).isDir();
    int result = TARN_CLIENT_ERROR_PARAM;
    if (!hasFolder || tarn::storage::moveUserFolder(from, to)) {
        result = CUserInfoManager::Instance()->updateUser(old.ID, renamed);
        if (hasFolder && result < 0)
            tarn::storage::moveUserFolder(to, from);
        else if (hasFolder)
            rewriteSettingsFolder(to + QStringLiteral("/config.ini"), from, to);
    }
    if (loggedIn) {
        if (result >= 0) {
            std::lock_guard lock(m_userMutex);
            std::memcpy(m_currentUser.Name, target.Name, sizeof target.Name);
        }
        const QString folder = result >= 0 ? to : from;
        setUserDataDir(folder);
        for (tarn::storage::SqlStore* store : userFolderStores())
            store->open(folder);
        initSettings();
    }
    return result == -2 ? TARN_CLIENT_ERROR_USER_NAMEHASEXIST : result;
}
