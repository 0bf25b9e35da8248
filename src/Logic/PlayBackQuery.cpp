// The device record query of the playback module.

#include "Logic/PlayBackMdl.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/MessageFields.h"
#include "Global/PlaybackDataCenter.h"
#include "api/TarnPlayback.h"
#include "cloud/QueryThread.h"
#include "connection/SocketInterFace.h"

#include <QDateTime>

#include <cstring>

namespace {

constexpr long kNoDevice = -101;
constexpr std::int32_t kPictureFileType = 16;
constexpr std::int32_t kFilesPerPage = 512;
constexpr int kAfterFileMs = 10;
constexpr int kAfterPageMs = 100;

// Ids travel in 32 bits here: the low half, sign-extended.
long low32(long id) { return static_cast<long>(static_cast<std::int32_t>(id)); }

std::uint64_t secondsOf(const TQ_DEVICE_TIME& t)
{
    const QDateTime local(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    return local.isValid() ? static_cast<std::uint64_t>(local.toTime_t()) : 0xFFFFFFFFull;
}

ISocketInterFace* connectionOf(const Tarn_DeviceInfo& device)
{
    return ISocketInterFace::CreateObject(
        static_cast<tagTarn_DeviceType>(device.DeviceType), static_cast<tagTarn_DeviceVendor>(device.Vendor));
}

} // namespace

tagTarn_RecordInfo CPlayBackMdl::ToRecordInfo(long deviceId, const TQ_DEVICE_RECORD_INFO& record)
{
    tagTarn_RecordInfo info{};
    info.DeviceID = low32(deviceId);
    info.Channel = record.nChannel;
    info.Source = Tarn_RecordSource_Device;
    info.Type = record.nRecordType;
    info.Stream = record.nStreamValue;
    info.Size = record.nFileSize;
    info.Provider = record.nProvider;
    std::memcpy(info.Name, record.szFileName, strnlen(record.szFileName, sizeof record.szFileName - 1));
    info.BeginTime = secondsOf(record.stBeginTime);
    info.EndTime = secondsOf(record.stEndTime);
    return info;
}

int CPlayBackMdl::HandleQueryRecord(Logic_Msg& msg)
{
    if (msg.lDeviceID == kNoDevice)
        return 1;
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    const auto queryId = static_cast<std::uint32_t>(msg.nParam4);
    if (queryId != m_lastQueryId) {
        for (unsigned slot = 0; store->EraseQueryRecordResult(slot) == 0; ++slot) { }
        m_lastQueryId = queryId;
    }
    TQ_QUERY_RECORD condition{};
    store->GetQueryInfo(static_cast<unsigned>(msg.lDeviceID), condition);
    condition.bExtendType = msg.nParam2 != 0;
    condition.nChannel = msg.nParam1;
    condition.lStartTime = msg.lParam2;
    condition.lEndTime = msg.lParam3;
    condition.nRecordType = msg.nParam3;
    condition.nMaxResults = kFilesPerPage;
    condition.nStreamType = msg.nParam5;

    const long deviceId = static_cast<long>(msg.lDeviceID);
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId);
    ISocketInterFace* connection = device ? connectionOf(*device) : nullptr;
    if (!device || device->LoginID <= 0 || connection == nullptr) {
        // The host hears the end of every query it asked for.
        NotifyQueryEnd(deviceId, msg.nParam1, RecordQueryFailed);
        return -1;
    }
    condition.lLoginID = device->LoginID;
    condition.lDeviceID = device->ID;
    auto* context = new RecordQueryContext(PushOriginalMsg(msg), m_queryLink);
    if (condition.nRecordType == kPictureFileType) {
        context->releasedAtEnd = true;
        return connection->QueryRecrodFile(condition, &CPlayBackMdl::RecordQueryCallback, context);
    }
    connection->SetQueryCallBack(&CPlayBackMdl::RecordQueryCallback);
    QueryThread::Instance()->addQueryInfo({condition, context});
    return 0;
}

int CPlayBackMdl::RecordQueryCallback(long deviceId, TQ_DEVICE_RECORD_INFO* records, int count, void* context)
{
    if (records && count > 0)
        qCDebug(lcLogic) << "RecordQueryCallback----------------->Channel=" << records[0].nChannel;
    auto* query = static_cast<RecordQueryContext*>(context);
    if (query == nullptr)
        return 0;
    {
        std::lock_guard lock(query->link->mutex);
        if (query->link->receiver)
            query->link->receiver->OnQueryRecordBack(deviceId, records, count);
    }
    if (count <= 0 && query->releasedAtEnd)
        delete query;
    return 0;
}

int CPlayBackMdl::OnQueryRecordBack(long deviceId, TQ_DEVICE_RECORD_INFO* records, int count)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId);
    const bool known = device && device->ID > 0;
    if (count <= 0) {
        // The host hears the end also of a device removed meanwhile: it waits for it.
        NotifyQueryEnd(deviceId, records ? records[0].nChannel : 0, count == 0 ? RecordQueryFailed : count);
        QueryThread::pace(kAfterPageMs);
        return known ? 0 : -1;
    }
    if (!known || records == nullptr) {
        QueryThread::pace(kAfterPageMs);
        return -1;
    }
    TQ_Record_Result_Info page;
    page.nCount = page.nRecordCount = static_cast<std::uint32_t>(count);
    page.lDeviceID = low32(deviceId);
    page.records.assign(records, records + count);
    CPlaybackDataCenter::Instance()->AddQueryRecordResultAtFreeSlot(page);
    for (const auto& record : page.records) {
        NotifyFoundFile(deviceId, record);
        QueryThread::pace(kAfterFileMs);
    }
    QueryThread::pace(kAfterPageMs);
    return 0;
}

void CPlayBackMdl::OnQueryRefused(long deviceId, int channel)
{
    NotifyQueryEnd(deviceId, channel, RecordQueryFailed);
}

void CPlayBackMdl::OnQueryReleased(std::int64_t key)
{
    Logic_Msg kept;
    if (PopOriginalMsg(static_cast<std::uint32_t>(key), kept) != 0)
        return;
    // A query that was handed on is never acknowledged, so the copy the
    // application keeps of the request would wait for ever: it goes with the query.
    Inner_Msg sent;
    CGlobalAppData::Instance()->PopRequestMsg(kept.nSeq, sent);
}

void CPlayBackMdl::NotifyFoundFile(long deviceId, const TQ_DEVICE_RECORD_INFO& record)
{
    const tagTarn_RecordInfo info = ToRecordInfo(deviceId, record);
    NotifyQueryRcordInfo(deviceId, static_cast<int>(record.nChannel), &info, 1);
}

void CPlayBackMdl::NotifyQueryEnd(long deviceId, int channel, int code)
{
    NotifyQueryRcordInfo(deviceId, channel, nullptr, code);
}

int CPlayBackMdl::NotifyQueryRcordInfo(
    long deviceId, long channel, const tagTarn_RecordInfo* record, int result)
{
    Logic_Msg msg = makeLogicMsg(LogicMsgId::QueryRecord, LogicMsgKind::Notification, LogicModuleId::Router,
        LogicModuleId::Application);
    msg.lDeviceID = low32(deviceId);
    tarn::msg::putQueryChannel(msg, static_cast<int>(channel));
    if (record != nullptr) {
        static_assert(sizeof *record <= sizeof msg.szData);
        std::memcpy(msg.szData, record, sizeof *record);
        msg.nResult = result;
    } else {
        msg.nResult = result == 0 ? RecordQueryFailed : result;
    }
    SendMsg(msg, nullptr);
    return 1;
}
