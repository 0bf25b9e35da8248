// A store that cannot be opened is reported while it is being built; a host
// that answers the report by calling the library, or the store, must not find
// the library waiting on itself.
#include "TarnClient.h"
#include "TestEnvironment.h"
#include "storage/RecordPlanManager.h"

#include <QDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A host that answers the first store report with one call of its own.
struct AskingHost {
    int (*ask)() = nullptr;
    std::atomic<int> reports{0};
    std::atomic<int> answer{-100};

    static void callback(
        tagTarn_MsgType type, int code, long, int, int, char*, char*, unsigned long, void* user)
    {
        auto* self = static_cast<AskingHost*>(user);
        if (type == TARN_MSG_ERROR_TEXT && code == TARN_ERROR_TEXT && self->reports++ == 0)
            self->answer = self->ask();
    }
};

class StoreErrorAtStartTest : public tarn::test::AppDirTest {
protected:
    // Runs `work` on a thread of its own, left behind when it hangs, so that
    // work that waits on itself fails the test instead of stopping it.
    static bool finishes(std::function<int()> work, int& result)
    {
        std::packaged_task<int()> task(std::move(work));
        std::future<int> done = task.get_future();
        std::thread(std::move(task)).detach();
        if (done.wait_for(30s) != std::future_status::ready)
            return false;
        result = done.get();
        return true;
    }
};

TEST_F(StoreErrorAtStartTest, TheHostMayCallTheLibraryFromTheReport)
{
    // A folder where the user database should be: SQLite cannot open it.
    ASSERT_TRUE(QDir().mkpath(appDir() + QStringLiteral("/data/users/users.db")));
    AskingHost host{[] { return Tarn_Client_CheckUserExist("admin"); }};
    int started = -100;
    ASSERT_TRUE(finishes(
        [&] { return Tarn_Client_Init(nullptr, &AskingHost::callback, &host, TarnClientType_Arden); },
        started))
        << "the start waits on itself";
    EXPECT_EQ(started, 0);
    EXPECT_GE(host.reports.load(), 1);
    EXPECT_EQ(host.answer.load(), 0) << "no user can be read from a database that does not open";
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
}

TEST_F(StoreErrorAtStartTest, TheHostMayAskTheRecordPlanStoreFromItsOwnReport)
{
    AskingHost host{[] { return CRecordPlanManager::Instance()->GetRecordPlanType(); }};
    ASSERT_EQ(Tarn_Client_Init(nullptr, &AskingHost::callback, &host, TarnClientType_Arden), 0);
    ASSERT_TRUE(QDir().mkpath(appDir() + QStringLiteral("/recordplan.db")));
    int flag = -100;
    ASSERT_TRUE(finishes([] { return CRecordPlanManager::Instance()->GetRecordPlanType(); }, flag))
        << "the store's creation waits on itself";
    EXPECT_EQ(host.reports.load(), 1);
    EXPECT_EQ(host.answer.load(), flag);
    CRecordPlanManager::Uninstance();
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
}

} // namespace
