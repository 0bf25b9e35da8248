#include "connection/LanDeviceSearch.h"

#include "Global/Log.h"
#include "cloud/UdpMsgCenter.h"
#include "connection/ErrorParser.h"
#include "connection/LanRecords.h"

#include <kostra.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned long kNetCommonCommand = 20;
constexpr int kChangeChannel = 254;
constexpr int kChangeWaitMs = 10000;
// The LAN protocol's refusal code that the SDK translation knows as a
// refused password.
constexpr int kChangeRefusedSdk = -11404;
constexpr int kPasswordSdk = -11315;
// The SDK's buffer search keeps at most this many answers.
constexpr int kSdkBufferRecords = 500;

// The SDK's search record has the layout of the LAN protocol's, so that both
// searches convert alike.
static_assert(sizeof(KOSTRA_NET_COMMON) == sizeof(tagTarn_NetworkCommon_V2));
static_assert(offsetof(KOSTRA_NET_COMMON, Interface) == offsetof(tagTarn_NetworkCommon_V2, SdkInfo2));
static_assert(offsetof(KOSTRA_NET_COMMON, MAC) == offsetof(tagTarn_NetworkCommon_V2, MAC));
static_assert(offsetof(KOSTRA_NET_COMMON, Version) == offsetof(tagTarn_NetworkCommon_V2, Version));

tagTarn_NetworkCommon_V2 fromSdk(const KOSTRA_NET_COMMON& device)
{
    tagTarn_NetworkCommon_V2 reply;
    std::memcpy(&reply, &device, sizeof reply);
    return reply;
}

} // namespace

int CLanDeviceSearch::SearchDevice(Tarn_LanDeviceInfo* results, int capacity, int* count, int waitMs)
{
    std::vector<KOSTRA_NET_COMMON> found(kSdkBufferRecords);
    int returnedBytes = 0;
    const bool ok = KOSTRA_SearchDevice(reinterpret_cast<char*>(found.data()),
                        static_cast<int>(found.size() * sizeof(KOSTRA_NET_COMMON)), &returnedBytes, waitMs)
        != 0;
    if (!ok || returnedBytes <= 0 || !results)
        return 0;
    const int stored = returnedBytes / static_cast<int>(sizeof(KOSTRA_NET_COMMON));
    const int written = std::min({stored, std::max(capacity, 0), kSdkBufferRecords});
    for (int i = 0; i < written; ++i)
        results[i] = tarn::connection::lanDeviceFromReply(
            fromSdk(found[static_cast<std::size_t>(i)]), tarn::connection::kSdkSearchMode);
    if (count)
        *count = written;
    return 1;
}

int CLanDeviceSearch::SearchDevice_V2(
    Tarn_LanDeviceInfo* results, int capacity, int* count, int waitMs, int mode)
{
    const std::lock_guard lock(m_searchMutex);
    m_mode = mode;
    m_count = 0;
    m_capacity = results ? std::max(capacity, 0) : 0;
    m_results = results;
    bool found = false;
    if (mode == tarn::connection::kSdkSearchMode)
        found = KOSTRA_SearchDevice_V2(&SdkSearchCallBack, this, waitMs) != 0;
    else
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

void CLanDeviceSearch::SdkSearchCallBack(KOSTRA_NET_COMMON* device, void* object)
{
    if (!device)
        return;
    tagTarn_NetworkCommon_V2 reply = fromSdk(*device);
    SearchDeviceCallBack(&reply, object);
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
