// A user database that cannot be opened is reported while the library
// starts; a host that answers the report by calling the library must not
// find the library waiting on itself.
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct AskingHost {
    std::atomic<int> reports{0};
    std::atomic<int> answer{-100};

    static void callback(
        tagTarn_MsgType type, int code, long, int, int, char*, char*, unsigned long, void* user)
    {
        auto* self = static_cast<AskingHost*>(user);
        if (type == TARN_MSG_ERROR_TEXT && code == TARN_ERROR_TEXT && self->reports++ == 0)
            self->answer = Tarn_Client_CheckUserExist("admin");
    }
};

class StoreErrorAtStartTest : public tarn::test::AppDirTest { };

TEST_F(StoreErrorAtStartTest, TheHostMayCallTheLibraryFromTheReport)
{
    // A folder where the user database should be: SQLite cannot open it.
    ASSERT_TRUE(QDir().mkpath(appDir() + QStringLiteral("/data/users/users.db")));
    AskingHost host;
    // Started on a thread of its own, left behind when it hangs, so that a
    // start that waits on itself fails the test instead of stopping it.
    std::packaged_task<int()> start(
        [&] { return Tarn_Client_Init(nullptr, &AskingHost::callback, &host, TarnClientType_Arden); });
    std::future<int> started = start.get_future();
    std::thread(std::move(start)).detach();
    ASSERT_EQ(started.wait_for(30s), std::future_status::ready) << "the start waits on itself";
    EXPECT_EQ(started.get(), 0);
    EXPECT_GE(host.reports.load(), 1);
    EXPECT_EQ(host.answer.load(), 0) << "no user can be read from a database that does not open";
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
}

} // namespace
