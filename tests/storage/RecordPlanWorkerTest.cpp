#include "RecordPlanTestSupport.h"
#include "storage/RecordPlanFlag.h"
#include "storage/RecordPlanWindows.h"

#include <QFile>
#include <QSettings>

#include <chrono>
#include <mutex>
#include <vector>

using tarn::test::planSlot;
using tarn::test::planTime;
using tarn::test::RecordPlanTest;
using tarn::test::waitFor;

namespace {

using namespace std::chrono_literals;

// Long enough for the worker to look at the flag several times.
constexpr auto kSeveralPaces = 600ms;

class RecordPlanWorkerTest : public RecordPlanTest {
protected:
    void TearDown() override
    {
        tarn::storage::setRecordPlanWindowActions({});
        RecordPlanTest::TearDown();
    }
    int slotRows() { return sql("SELECT count(*) FROM Devices;").toInt(); }
    int timeRows() { return sql("SELECT count(*) FROM Time;").toInt(); }
    int flagInFile() const
    {
        return QSettings(appDir() + "/config.ini", QSettings::IniFormat)
            .value("RecordPlan/RecordPlanType")
            .toInt();
    }
};

TEST_F(RecordPlanWorkerTest, QueuedSlotsAreWrittenAndTheLastOneRaisesTheFlag)
{
    for (int id = 1; id < kTarnRecordPlanSlots; ++id) {
        const tagTarn_RecordPlanDevice slot = planSlot(id, 100 + id, 0);
        ASSERT_TRUE(store().AddPendingDevice(&slot));
    }
    store().start();
    ASSERT_TRUE(waitFor([&] { return slotRows() == kTarnRecordPlanSlots - 1; }));
    EXPECT_EQ(store().GetRecordPlanType(), Tarn_RecordPlanIdle) << "slots 1 to 35 hand nothing over";

    const tagTarn_RecordPlanDevice last = planSlot(kTarnRecordPlanSlots, 200, 0);
    ASSERT_TRUE(store().AddPendingDevice(&last));
    ASSERT_TRUE(waitFor([&] { return store().GetRecordPlanType() == Tarn_RecordPlanSlotsChanged; }));
    EXPECT_EQ(flagInFile(), Tarn_RecordPlanSlotsChanged)
        << "the flag is the file's, as the other client reads it";
    EXPECT_EQ(slotRows(), kTarnRecordPlanSlots);
    EXPECT_FALSE(store().AddPendingDevice(nullptr));
}

TEST_F(RecordPlanWorkerTest, EachTimeRecordIsOneHandOverAndTheNextWaitsForIdle)
{
    store().SetRecordPlanType(Tarn_RecordPlanSlotsChanged);
    for (int channel = 0; channel < 3; ++channel) {
        const tagTarn_RecordPlanTime time = planTime(5, channel);
        ASSERT_TRUE(store().AddPendingTime(&time));
    }
    store().start();
    for (int handOver = 1; handOver <= 3; ++handOver) {
        SCOPED_TRACE(handOver);
        std::this_thread::sleep_for(kSeveralPaces);
        EXPECT_EQ(timeRows(), (handOver - 1) * kTarnRecordPlanDays)
            << "nothing is written while the flag is raised";
        store().SetRecordPlanType(Tarn_RecordPlanIdle);
        ASSERT_TRUE(waitFor([&] { return store().GetRecordPlanType() == Tarn_RecordPlanTimesChanged; }));
        EXPECT_EQ(timeRows(), handOver * kTarnRecordPlanDays);
    }
}

TEST_F(RecordPlanWorkerTest, StopEndsTheWorkerWithoutItsPauseAndClosesTheDatabase)
{
    store().start();
    ASSERT_TRUE(waitFor([&] { return store().isRunning(); }));
    store().stop();
    EXPECT_TRUE(store().isFinished()) << "the stop ends the worker's wait";
    tagTarn_RecordPlanDevice slot = planSlot(0, 5, 0);
    EXPECT_FALSE(store().insertDevice(&slot));
}

TEST_F(RecordPlanWorkerTest, StoreIsReleasedWhileItsThreadsRun)
{
    const tagTarn_RecordPlanTime time = planTime(5, 0);
    ASSERT_TRUE(store().AddPendingTime(&time));
    store().start();
    store().SetRecordPlanType(Tarn_RecordPlanTakenOver);
    store().StartCheckRecordChangeTypeThread();
    CRecordPlanManager::Uninstance();
    SUCCEED() << "the release stopped and joined both threads";
}

TEST_F(RecordPlanWorkerTest, FlagIsReadFromTheFileAsAnyWriterLeftIt)
{
    const QString config = appDir() + "/config.ini";
    const std::pair<const char*, int> files[] = {
        {"[RecordPlan]\nRecordPlanType=3\n", 3},
        {"\xEF\xBB\xBF[RecordPlan]\r\nRecordPlanType = 4\r\n", 4},
        {"[Other]\nRecordPlanType=3\n[RecordPlan]\nRecordPlanType=1\n", 1},
        {"[RecordPlan]\nRecordPlanTypes=3\n", 0},
        {"[RecordPlan]\nRecordPlanType=x\n", 0},
    };
    EXPECT_EQ(store().GetRecordPlanType(), 0) << "no file";
    for (const auto& [text, value] : files) {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_EQ(store().GetRecordPlanType(), value) << text;
    }
    store().SetRecordPlanType(Tarn_RecordPlanTimesChanged);
    EXPECT_FALSE(tarn::storage::exchangeRecordPlanFlag(config, Tarn_RecordPlanTakenOver, Tarn_RecordPlanIdle))
        << "a change raised since the flag was read stays";
    EXPECT_EQ(store().GetRecordPlanType(), Tarn_RecordPlanTimesChanged);
    EXPECT_TRUE(
        tarn::storage::exchangeRecordPlanFlag(config, Tarn_RecordPlanTimesChanged, Tarn_RecordPlanTakenOver));
    EXPECT_EQ(store().GetRecordPlanType(), Tarn_RecordPlanTakenOver);

    QSettings(config, QSettings::IniFormat).setValue("Local/language", "English");
    store().SetRecordPlanType(Tarn_RecordPlanTimesChanged);
    EXPECT_EQ(store().GetRecordPlanType(), Tarn_RecordPlanTimesChanged);
    EXPECT_EQ(QSettings(config, QSettings::IniFormat).value("Local/language").toString(), "English");
}

struct CheckCase {
    int clientType;
    int before;
    int after;
    bool reloadsSlots;
    bool reloadsTimes;
};

TEST_F(RecordPlanWorkerTest, ChangeCheckActsByClientTypeAndFlag)
{
    const CheckCase cases[] = {
        {TarnClientType_Arden, 4, 0, false, false},
        {TarnClientType_Arden, 7, 0, false, false},
        {TarnClientType_Arden, -1, 0, false, false},
        {TarnClientType_Arden, 1, 1, false, false},
        {TarnClientType_Arden, 3, 3, false, false},
        {TarnClientType_RecordPlan, 4, 0, false, false},
        {TarnClientType_RecordPlan, 3, 4, false, true},
        {TarnClientType_RecordPlan, 1, 4, true, false},
        {TarnClientType_RecordPlan, 7, 7, false, false},
        {2, 4, 4, false, false},
        {2, 1, 1, false, false},
    };
    tagTarn_RecordPlanDevice slot = planSlot(0, 5, 0);
    ASSERT_TRUE(store().insertDevice(&slot));
    tagTarn_RecordPlanTime time = planTime(5, 0);
    ASSERT_TRUE(store().insertRecordPlanTime(&time));
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "client " << c.clientType << " flag " << c.before);
        // What the memory holds before: no slots, no times.
        CRecordPlanManager::Uninstance();
        setClientType(c.clientType);
        store().SetRecordPlanType(c.before);
        store().CheckRecordChangeType();
        EXPECT_EQ(store().GetRecordPlanType(), c.after);
        EXPECT_EQ(store().isDeviceChannelNeedRecordByDeviceIDandChannel(5, 0, Tarn_RecordPlanFromMemory) == 1,
            c.reloadsSlots);
        tagTarn_RecordPlanTime out{};
        EXPECT_EQ(store().getRecordPlanTimeByIDandChannel(&out, 5, 0, Tarn_RecordPlanFromMemory) == 1,
            c.reloadsTimes);
    }
}

TEST_F(RecordPlanWorkerTest, CheckThreadRunsOneCheck)
{
    setClientType(TarnClientType_RecordPlan);
    store().SetRecordPlanType(Tarn_RecordPlanTakenOver);
    store().StartCheckRecordChangeTypeThread();
    store().StopCheckRecordChangeTypeThread();
    ASSERT_TRUE(waitFor([&] { return store().GetRecordPlanType() == Tarn_RecordPlanIdle; }));
    EXPECT_EQ(CRecordPlanManager::CheckRecordChangeTypeThread(nullptr), 1u);
}

// What the live view and the data store were asked to do.
class WindowLog {
public:
    WindowLog()
    {
        tarn::storage::setRecordPlanWindowActions({
            [this](int window) { add("close " + std::to_string(window)); },
            [this](std::int64_t device, int channel, int window) {
                add("open " + std::to_string(device) + ":" + std::to_string(channel) + " in "
                    + std::to_string(window));
            },
            [this] { add("reload devices"); },
        });
    }
    std::vector<std::string> take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void add(std::string line)
    {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

TEST_F(RecordPlanWorkerTest, ChangedSlotClosesItsWindowAndOpensANewChannel)
{
    using Lines = std::vector<std::string>;
    WindowLog log;
    tagTarn_RecordPlanDevice old = planSlot(4, 5, 0);
    struct Case {
        bool withOld;
        std::optional<tagTarn_RecordPlanDevice> now;
        Lines expected;
    };
    const Case cases[] = {
        {true, planSlot(4, 6, 0), {"close 3"}},
        {true, planSlot(4, 5, 0), {}},
        {true, planSlot(4, 5, 2), {"close 3", "open 5:2 in 3"}},
        {true, std::nullopt, {"close 3"}},
        {false, planSlot(4, 5, 2), {}},
    };
    for (const Case& c : cases) {
        std::optional<tagTarn_RecordPlanDevice> now = c.now;
        store().DealDevicesInfoByReadAllAgain(c.withOld ? &old : nullptr, now ? &*now : nullptr);
        EXPECT_EQ(log.take(), c.expected);
    }
}

TEST_F(RecordPlanWorkerTest, StagedSlotsReplaceTheSlotsAndDevicesThatLeftLoseTheirWindows)
{
    WindowLog log;
    for (tagTarn_RecordPlanDevice slot : {planSlot(0, 5, 0), planSlot(0, 6, 0), planSlot(0, 7, 0)})
        ASSERT_TRUE(store().insertDevice(&slot));
    tagTarn_RecordPlanDevice staged = planSlot(1, 5, 3);
    ASSERT_TRUE(store().StageDevice(&staged));
    staged = planSlot(3, 7, 1);
    ASSERT_TRUE(store().StageDevice(&staged));
    staged = planSlot(37, 6, 0);
    EXPECT_FALSE(store().StageDevice(&staged)) << "no slot 37";

    store().DealDevicesAboutLoginAndLogout();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"close 1", "reload devices"}));
    std::vector<tagTarn_RecordPlanDevice> listed(kTarnRecordPlanSlots);
    ASSERT_EQ(store().getAllRecordPlanDevices(listed.data(), 0), 2);
    EXPECT_EQ(listed[0].RecordChannel, 3);
    EXPECT_EQ(listed[1].ID, 3);
    EXPECT_EQ(listed[1].RecordChannel, 1);

    store().DealDevicesAboutLoginAndLogout();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"close 0", "close 2", "reload devices"}))
        << "the staging was emptied";
}

} // namespace
