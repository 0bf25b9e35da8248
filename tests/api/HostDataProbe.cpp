// A second host process that knows the library only by its public header:
// it logs in and checks that what an earlier process stored is all there.
#include "TarnClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// The wait below only sleeps and runs no event loop, so the count has to be atomic: the callback
// may raise it from another thread.
std::atomic<int> g_allDataRead{0};

void onMessage(tagTarn_MsgType type, int code, long, int, int, char*, char*, unsigned long, void*)
{
    if (type == TARN_MSG_WINDOW && code == TARN_WINDOW_ALL_DATA_READ)
        ++g_allDataRead;
}

// The count is a total since the process began and is not reset, so the wait after the second
// login asks for 2, not 1. It gives up after 10 s; the last load decides, so a message that comes
// in right at the limit still counts.
bool waitForLoads(int count)
{
    QElapsedTimer timer;
    timer.start();
    while (g_allDataRead.load() < count && !timer.hasExpired(10000))
        QThread::msleep(5);
    return g_allDataRead.load() >= count;
}

int g_failures = 0;

// Reports and goes on, so one run names each thing that is missing; main turns the tally into the
// exit code.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "not found again: %s\n", what);
        ++g_failures;
    }
}

// The result points into the caller's array and is null when no name matches exactly, so callers
// test it before reading.
Tarn_DeviceInfo* findByName(Tarn_DeviceInfo* devices, int count, const char* name)
{
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(devices[i].Name, name) == 0)
            return &devices[i];
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Tarn_Client_Init(nullptr, &onMessage, nullptr, TarnClientType_Arden);
    check(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr) == 1, "the administrator");
    check(waitForLoads(1), "(3, 21) after the login");

    Tarn_DeviceGroupInfo group{};
    check(Tarn_Client_GetGroupInfoByName("Gates", &group) == 1, "the renamed group");
    // The lookup of the removed group must leave `group` as it was, because its ID selects the
    // device list below.
    check(Tarn_Client_GetGroupInfoByName("Spare", &group) == 0, "no removed group");
    Tarn_DeviceInfo devices[8] = {};
    // In goes the capacity, out comes the number of records filled. Eight leaves room for devices
    // that should not be there, so a surplus shows in the check for exactly two.
    int count = 8;
    Tarn_Client_GetLocalDeviceList(group.ID, devices, &count);
    const Tarn_DeviceInfo* edited = findByName(devices, count, "yard gate");
    check(edited && edited->Port == 8000, "the edited device with its new port");
    check(findByName(devices, count, "front") != nullptr, "the device that the import brought back");
    check(findByName(devices, count, "spare") == nullptr, "no removed device");
    check(count == 2, "exactly two devices in the group");

    check(Tarn_Client_CheckUserExist("carol") == 1, "the renamed user");
    check(Tarn_Client_CheckUserExist("bob") == 0 && Tarn_Client_CheckUserExist("dave") == 0, "no old users");
    check(
        Tarn_Client_UserLogin("carol", "c2", Tarn_Login_Local, nullptr) == 1, "the renamed user's password");
    check(waitForLoads(2), "(3, 21) after the change of user");
    Tarn_UserInfo user{};
    Tarn_Client_GetLoginedUser(&user);
    check(std::strcmp(user.Name, "carol") == 0, "carol logged in");
    // Only an administrator or the user itself is handed a password.
    Tarn_UserInfo listed{};
    // Each step overwrites `listed`, and an answer other than 1 ends the walk.
    for (int found = Tarn_Client_GetFirstUser(&listed); found == 1;
         found = Tarn_Client_GetNextUser(&listed)) {
        const bool self = std::strcmp(listed.Name, "carol") == 0;
        check(self ? std::strcmp(listed.Password, "c2") == 0 : listed.Password[0] == '\0',
            self ? "carol's own password" : "another user's password withheld");
    }
    Tarn_Client_UnInit();
    return g_failures == 0 ? 0 : 1;
}
