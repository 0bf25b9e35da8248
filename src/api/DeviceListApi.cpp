// The device list and the device groups.
#include "TarnDeviceList.h"

#include "ApiSupport.h"
#include "Global/DataCenter.h"
#include "Global/ErrorLogLine.h"

#include <QString>

#include <vector>

namespace {

CDataCenter* dataStore() { return CDataCenter::Instance(); }

template <typename Record> int copyFound(const Record* found, Record* out)
{
    if (!found || !out)
        return 0;
    *out = *found;
    return 1;
}

// A device record changes under the store's lock, so it is copied under it.
int copyFound(const Tarn_DeviceInfo* found, Tarn_DeviceInfo* out)
{
    const std::optional<Tarn_DeviceInfo> copy = dataStore()->DevcInfoCopyOf(found);
    if (!copy || !out)
        return 0;
    *out = *copy;
    return 1;
}

// Copies records into the host's buffer up to its capacity; the count of
// copied records goes to *count and is returned.
template <typename Record> int fillBuffer(const std::vector<Record>& records, Record* buffer, int* count)
{
    int copied = 0;
    for (const Record& record : records) {
        if (copied == *count)
            break;
        buffer[copied++] = record;
    }
    *count = copied;
    return copied;
}

} // namespace

TARN_API int Tarn_Client_GetGroupList(Tarn_DeviceGroupInfo* groups, int* count)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!groups || !count || *count < 1)
        return TARN_CLIENT_ERROR_PARAM;
    CDataCenter* store = dataStore();
    const auto lock = store->dataLoadLock();
    return fillBuffer(store->groups(), groups, count);
}

TARN_API long Tarn_Client_AddGroup(const char* name)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!name)
        return TARN_CLIENT_ERROR_PARAM;
    Tarn_DeviceGroupInfo group{};
    tarn::api::copyText(group.Name, name);
    return dataStore()->AddGroupInfo(&group);
}

TARN_API int Tarn_Client_EditGroup(long id, const char* name)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!name)
        return TARN_CLIENT_ERROR_PARAM;
    Tarn_DeviceGroupInfo group{};
    group.ID = id;
    tarn::api::copyText(group.Name, name);
    return dataStore()->EditGroupInfo(id, &group) ? 1 : 0;
}

TARN_API int Tarn_Client_RemoveGroup(long id)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->DelGroupInfo(id) ? 1 : 0;
}

TARN_API int Tarn_Client_GetGroupInfo(long id, Tarn_DeviceGroupInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return copyFound(dataStore()->GetGroupInfo(id), out);
}

TARN_API int Tarn_Client_GetGroupInfoByName(const char* name, Tarn_DeviceGroupInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return copyFound(dataStore()->GetGroupInfoByName(name), out);
}

TARN_API int Tarn_Client_GetLocalDeviceList(long groupId, Tarn_DeviceInfo* devices, int* count)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!devices || !count || *count < 1) {
        tarn::addErrorLogLine(QStringLiteral("Tarn_Client_GetLocalDeviceList failed, invalid param"));
        return TARN_CLIENT_ERROR_PARAM;
    }
    CDataCenter* store = dataStore();
    const auto lock = store->dataLoadLock();
    std::vector<Tarn_DeviceInfo> inGroup = store->devices();
    std::erase_if(inGroup, [&](const Tarn_DeviceInfo& device) { return device.GroupID != groupId; });
    return fillBuffer(inGroup, devices, count);
}

TARN_API int Tarn_Client_GetDeviceInfo(long id, Tarn_DeviceInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!out)
        return TARN_CLIENT_ERROR_PARAM;
    return copyFound(dataStore()->GetDevcInfo(id), out) ? TARN_CLIENT_OK : TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
}

TARN_API int Tarn_Client_GetDeviceByID(const char* key, Tarn_DeviceInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return copyFound(dataStore()->GetDevcInfobyID(key), out);
}

TARN_API int Tarn_Client_GetDeviceByIP(const char* address, Tarn_DeviceInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return copyFound(dataStore()->GetDevcInfobyIP(address), out);
}

TARN_API int Tarn_Client_GetDeviceByCloudID(const char* serial, int loginType, Tarn_DeviceInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return copyFound(dataStore()->GetDevcInfobyCloudID(serial, loginType), out);
}

TARN_API int Tarn_Client_GetFirstDevice(Tarn_DeviceInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return out ? copyFound(dataStore()->GetFirstDevInfo(), out) : 0;
}

TARN_API int Tarn_Client_GetNextDevice(Tarn_DeviceInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return out ? copyFound(dataStore()->GetNextDevInfo(), out) : 0;
}

TARN_API int Tarn_Client_IsFinishReadLocalDevInfo(void)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return 0;
    return dataStore()->isFinishReadAllDevInfo() ? 1 : 0;
}

TARN_API int Tarn_Client_ExportDevicesDB(const QString& folder)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->ExportDevicesDB(folder);
}

TARN_API int Tarn_Client_ImportDevicesDB(const QString& folder)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return dataStore()->ImportDevicesDB(folder);
}
