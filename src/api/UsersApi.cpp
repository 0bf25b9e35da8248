// Local users and the login.
#include "TarnUsers.h"

#include "ApiSupport.h"
#include "CloudLogin.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "storage/UserFolders.h"
#include "storage/UserStore.h"

#include <cstring>

namespace {

CDataCenter* dataStore() { return CDataCenter::Instance(); }

// The host's copy of a user: the password only for that user or an administrator.
int handOut(const Tarn_UserInfo* user, Tarn_UserInfo* out)
{
    if (!user || !out)
        return 0;
    *out = *user;
    const Tarn_UserInfo viewer = dataStore()->currentUser();
    const bool loggedIn = viewer.Name[0] != '\0';
    const bool self = loggedIn && viewer.AccountType == Account_Local && viewer.ID == user->ID;
    const bool administrator = loggedIn && viewer.Type == kTarnUserTypeAdministrator;
    if (!self && !administrator)
        std::memset(out->Password, 0, sizeof out->Password);
    return 1;
}

// A change of user (a login of another user, a rename) joins the loader and
// waits for the old user's devices. Inside the host's callback the thread may
// be the loader itself, or one whose answers the change waits for: refused.
bool userChangeRefusedHere(const char* what)
{
    if (!CGlobalAppData::InsideHostCallback())
        return false;
    qCWarning(lcApi) << what << "refused inside the message callback";
    return true;
}

int loginLocal(const char* name, const char* password)
{
    if (!tarn::storage::isUserFolderName(QString::fromLocal8Bit(name)))
        return TARN_CLIENT_ERROR_PARAM;
    const std::optional<Tarn_UserInfo> user = dataStore()->GetUserInfo(name);
    if (!user)
        return TARN_CLIENT_ERROR_NO_USER;
    const int check = CUserInfoManager::Instance()->checkUserPassword(name, password);
    if (check != TARN_CLIENT_OK)
        return check;
    if (dataStore()->isCurrentUser(*user))
        return TARN_CLIENT_OK;
    if (userChangeRefusedHere("Tarn_Client_UserLogin"))
        return TARN_CLIENT_ERROR_PARAM;
    dataStore()->changeUser(*user);
    return TARN_CLIENT_OK;
}

} // namespace

TARN_API int Tarn_Client_UserLogin(const char* name, const char* password, int loginType, const char* server)
{
    switch (loginType) {
    case Tarn_Login_Local:
    case Tarn_Login_Cloud: {
        const tarn::api::Call call;
        if (!call || !name || !password)
            return TARN_CLIENT_ERROR_PARAM;
        if (loginType == Tarn_Login_Local)
            return loginLocal(name, password);
        return userChangeRefusedHere("Tarn_Client_UserLogin")
            ? TARN_CLIENT_ERROR_PARAM
            : tarn::api::loginCloudUser(name, password, server);
    }
    case Tarn_Login_Unsupported:
        return TARN_CLIENT_ERROR_NOT_SUPPORT;
    default:
        return 0;
    }
}

TARN_API int Tarn_Client_GetLoginedUser(Tarn_UserInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!out)
        return TARN_CLIENT_ERROR_PARAM;
    *out = dataStore()->currentUser();
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_GetFirstUser(Tarn_UserInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return out ? handOut(dataStore()->GetFirstUser(), out) : 0;
}

TARN_API int Tarn_Client_GetNextUser(Tarn_UserInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return out ? handOut(dataStore()->GetNextUser(), out) : 0;
}

TARN_API int Tarn_Client_AddUser(const char* name, const char* password, int right)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->AddUser(name, password, right);
}

TARN_API int Tarn_Client_RemoveUser(const char* name)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->RemoveUser(name);
}

TARN_API int Tarn_Client_EditUser(const char* name, const char* newName, const char* newPassword, int right)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!name || !newName || !newPassword || !tarn::api::fitsUserText(newName)
        || !tarn::api::fitsUserText(newPassword))
        return TARN_CLIENT_ERROR_PARAM;
    if (std::strcmp(name, newName) != 0 && userChangeRefusedHere("Tarn_Client_EditUser"))
        return TARN_CLIENT_ERROR_PARAM;
    Tarn_UserInfo user{};
    tarn::api::copyText(user.Name, newName);
    tarn::api::copyText(user.Password, newPassword);
    user.Right = right;
    return dataStore()->UpdateUserInfo(name, &user);
}

TARN_API int Tarn_Client_GetUserPower(int right)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return 0;
    return dataStore()->GetUserRightPower(right) ? 1 : 0;
}

TARN_API int Tarn_Client_CheckUserExist(const char* name)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return 0;
    return dataStore()->GetUserInfo(name) ? 1 : 0;
}
