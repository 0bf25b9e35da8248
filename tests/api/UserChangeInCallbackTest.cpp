// A change of user waits for the loader and for the old user's devices, so it
// cannot run inside the host's callback: the callback of "all data read" runs
// on the loader itself, whose next load could then never start.
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

constexpr const char* kAdminPassword = "qorvu";

// A host that, when the first user's data has been read, tries to switch
// users from inside the callback.
struct SwitchingHost {
    std::atomic<int> dataRead{0};
    std::mutex mutex;
    std::vector<int> insideResults; // other user, same user again, rename

    static void callback(
        tagTarn_MsgType type, int code, long, int, int, char*, char*, unsigned long, void* user)
    {
        auto* self = static_cast<SwitchingHost*>(user);
        if (type != TARN_MSG_WINDOW || code != TARN_WINDOW_ALL_DATA_READ)
            return;
        if (self->dataRead++ == 0) {
            std::lock_guard lock(self->mutex);
            self->insideResults = {Tarn_Client_UserLogin("second", "second-pass", Tarn_Login_Local, nullptr),
                Tarn_Client_UserLogin("admin", kAdminPassword, Tarn_Login_Local, nullptr),
                Tarn_Client_EditUser("second", "third", "second-pass", 0xFFFF)};
        }
    }
};

class UserChangeInCallbackTest : public tarn::test::AppDirTest { };

TEST_F(UserChangeInCallbackTest, IsRefusedAndTheNextLoginOutsideLoadsTheNewUser)
{
    SwitchingHost host;
    ASSERT_EQ(Tarn_Client_Init(nullptr, &SwitchingHost::callback, &host, TarnClientType_Arden), 0);
    ASSERT_EQ(Tarn_Client_AddUser("second", "second-pass", 0xFFFF), 1);
    ASSERT_EQ(Tarn_Client_UserLogin("admin", kAdminPassword, Tarn_Login_Local, nullptr), 1);
    ASSERT_TRUE(tarn::test::waitFor([&] { return host.dataRead == 1; }));
    {
        std::lock_guard lock(host.mutex);
        EXPECT_EQ(
            host.insideResults, (std::vector<int>{TARN_CLIENT_ERROR_PARAM, 1, TARN_CLIENT_ERROR_PARAM}));
    }
    Tarn_UserInfo current{};
    ASSERT_EQ(Tarn_Client_GetLoginedUser(&current), 1);
    EXPECT_STREQ(current.Name, "admin");
    EXPECT_EQ(Tarn_Client_CheckUserExist("second"), 1) << "the rename inside the callback changed nothing";

    ASSERT_EQ(Tarn_Client_UserLogin("second", "second-pass", Tarn_Login_Local, nullptr), 1);
    EXPECT_TRUE(tarn::test::waitFor([&] { return host.dataRead == 2; })) << "the new user's data was read";
    ASSERT_EQ(Tarn_Client_GetLoginedUser(&current), 1);
    EXPECT_STREQ(current.Name, "second");
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
}

} // namespace
