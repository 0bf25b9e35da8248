/*
 * Checks what a second start, a stop and a stop from inside the callback do to the library's
 * shared state. Each test starts the library through the exported calls, sends a device message
 * through CGlobalAppData and looks at who received it. g_mainDlg tells whether the pump exists: it
 * is set by the start and null after a stop that succeeds. The tests look without waiting, so the
 * callback must have run by the time sendAppMessage returns.
 */
#include "Global/AppThread.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using tarn::test::HostRecorder;

// Each test gets its own application folder, where the library keeps its files.
class Init : public tarn::test::AppDirTest { };

TEST_F(Init, SecondInitKeepsThePumpAndReplacesTheCallback)
{
    HostRecorder first;
    HostRecorder second;
    ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &first, TarnClientType_Arden), 0);
    CAppThread* pump = g_mainDlg.load();
    ASSERT_NE(pump, nullptr);
    ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &second, TarnClientType_RecordPlan), 0);
    EXPECT_EQ(g_mainDlg.load(), pump);
    EXPECT_EQ(CDataCenter::Instance()->GetClientType(), TarnClientType_RecordPlan);

    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_DEVICE, 1, 0, 0, 0, nullptr, nullptr, 0);
    EXPECT_EQ(first.count(), 0u);
    EXPECT_EQ(second.count(), 1u);

    ASSERT_EQ(Tarn_Client_UnInit(), 0);
    EXPECT_EQ(g_mainDlg.load(), nullptr);
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_DEVICE, 1, 0, 0, 0, nullptr, nullptr, 0);
    EXPECT_EQ(second.count(), 1u) << "no callback after the stop";
    EXPECT_EQ(CDataCenter::Instance()->GetClientType(), TarnClientType_Arden)
        << "the stop released the data store; a new one starts from its defaults";
    // The check above called Instance() after the stop and so made a new data store; it is
    // released here.
    CDataCenter::UnInstance();
}

TEST_F(Init, StopFromInsideTheCallbackIsRefusedAndTheLibraryRunsOn)
{
    // Static, because only a lambda without captures converts to the plain callback pointer. It
    // starts at 1, so -1 proves that the callback ran.
    static int insideResult = 1;
    auto stopping = [](tagTarn_MsgType, int, long, int, int, char*, char*, unsigned long, void*) {
        insideResult = Tarn_Client_UnInit();
    };
    ASSERT_EQ(Tarn_Client_Init(nullptr, stopping, nullptr, TarnClientType_Arden), 0);
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_DEVICE, 1, 0, 0, 0, nullptr, nullptr, 0);
    EXPECT_EQ(insideResult, -1);
    EXPECT_NE(g_mainDlg.load(), nullptr);
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
    EXPECT_EQ(g_mainDlg.load(), nullptr);
}
