#include "api/NetManager.h"

#include "Global/AppThread.h"
#include "Global/LocalSeconds.h"
#include "Global/PlaybackDataCenter.h"
#include "Logic/PlaybackMode.h"

#include <algorithm>
#include <cstring>

namespace {

CNetManager* g_manager = nullptr;

std::int64_t secondsOf(const TQ_DEVICE_TIME& t)
{
    return localSeconds(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

} // namespace

CNetManager* CNetManager::Instance()
{
    if (!g_manager)
        g_manager = new CNetManager;
    return g_manager;
}

void CNetManager::UnInstance()
{
    delete g_manager;
    g_manager = nullptr;
}

void CNetManager::SetClientMsgCallBack(ClientMsgCallBack callback, void* user)
{
    if (callback)
        m_callback = callback;
    if (user)
        m_user = user;
    m_callbackSet = true;
}

int CNetManager::QueryRecord(TQ_RECORD_INFO* condition, int queryId)
{
    CAppThread* pump = g_mainDlg.load();
    if (condition == nullptr || pump == nullptr)
        return 0;
    Inner_Msg msg = makeInnerMsg(LogicMsgId::QueryRecord, LogicMsgKind::Request);
    msg.lDeviceID = condition->DevID;
    msg.lParam1 = condition->FileSize;
    msg.lParam2 = condition->StartTime;
    msg.lParam3 = condition->EndTime;
    msg.nParam1 = condition->Channel;
    msg.nParam2 = condition->bExtendType;
    msg.nParam3 = condition->Type;
    msg.nParam4 = queryId;
    msg.nParam5 = condition->nStreamValue;
    std::memcpy(msg.szData, condition->FilePath, strnlen(condition->FilePath, sizeof condition->FilePath));
    pump->SendLogicMsg(msg);
    return 0;
}

int CNetManager::QueryRecordByWnd(int, long, long, QList<TQ_RECORD_INFO>&) { return 0; }

int CNetManager::QueryRecordByChannel(
    long deviceId, int channel, long begin, long end, QList<TQ_RECORD_INFO>& out)
{
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    TQ_Record_Result_Info page;
    unsigned slot = 0;
    for (; store->GetQueryRecordResult(slot, page) == 0; ++slot) {
        if (page.lDeviceID != deviceId)
            continue;
        for (const auto& found : page.records) {
            TQ_RECORD_INFO record{};
            record.DevID = deviceId;
            record.bLocalFile = 1;
            record.Channel = static_cast<std::uint8_t>(found.nChannel);
            std::memcpy(record.FilePath, found.szFileName,
                std::min(strnlen(found.szFileName, sizeof found.szFileName), sizeof record.FilePath - 1));
            record.FileSize = found.nFileSize;
            record.StartTime = secondsOf(found.stBeginTime);
            record.EndTime = secondsOf(found.stEndTime);
            if (record.StartTime == begin && record.EndTime == end && record.Channel == channel)
                out.append(record);
        }
    }
    return -1;
}
