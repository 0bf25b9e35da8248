#include "connection/LanDeviceSearch.h"

#include "Global/Log.h"
#include "cloud/UdpMsgCenter.h"
#include "connection/ErrorParser.h"
#include "connection/LanRecords.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned long kNetCommonCommand = 20;
constexpr int kChangeChannel = 254;
constexpr int kChangeWaitMs = 10000;
// The LAN protocol's refusal code that the SDK translation knows as a
// refused password.
constexpr int kChangeRefusedSdk = -11404;
constexpr int kPasswordSdk = -11315;

// A host text that may fill its field without a terminator.
template <std::size_t N> QByteArray fieldText(const char (&field)[N])
{
    return QByteArray(field, static_cast<int>(strnlen(field, N)));
}

} // namespace

int CLanDeviceSearch::SearchDevice_V2(
    Tarn_LanDeviceInfo* results, int capacity, int* count, int waitMs, int mode)
{
    const std::lock_guard lock(m_searchMutex);
    m_mode = mode;
    m_count = 0;
    m_capacity = results ? std::max(capacity, 0) : 0;
    m_results = results;
    bool found = false;
    if (mode != tarn::connection::kSdkSearchMode)
        found = CUdpMsgCenter::Instance()->Tarn_KOSTRA_SearchDevice_V2(&SearchDeviceCallBack, this, waitMs);
    m_results = nullptr;
    if (count)
        *count = found ? m_count : 0;
    return found ? 1 : 0;
}

void CLanDeviceSearch::SearchDeviceCallBack(tagTarn_NetworkCommon_V2* reply, void* object)
{
    auto* self = static_cast<CLanDeviceSearch*>(object);
    if (!reply || !self || !self->m_results || self->m_count >= self->m_capacity)
        return;
    if (self->m_mode == tarn::connection::kSdkSearchMode && reply->SdkInfo2[0] == '\0')
        return;
    self->m_results[self->m_count] = tarn::connection::lanDeviceFromReply(*reply, self->m_mode);
    ++self->m_count;
}

int CLanDeviceSearch::ModifyIPWithoutLogin(const tagTarn_AddrConfig* request)
{
    if (!request)
        return -1;
    NetCommonRecord record = tarn::connection::addressChangeRecord(*request);
    int result = 0;
    {
        const std::lock_guard lock(m_changeMutex);
        result = CUdpMsgCenter::Instance()->Tarn_KOSTRA_SetConfigOverNet(kNetCommonCommand, kChangeChannel,
            reinterpret_cast<char*>(&record), sizeof record, kChangeWaitMs);
    }
    qCDebug(lcDevice) << "KOSTRA_SetConfigOverNet = " << result << record.Username
                      << request->lanDevInfo.HostIP << request->lanDevInfo.Submask
                      << request->lanDevInfo.GateWay << record.MAC << record.DvrMac;
    if (result == kChangeRefusedSdk)
        result = kPasswordSdk;
    return static_cast<int>(CErrorParser::ParseError(result, Tarn_Vendor_Own));
}
