// Device groups, kept by the device store.
#include "Global/DataCenter.h"

#include "storage/DeviceStore.h"

namespace {
CDeviceInfoManager* store() { return CDeviceInfoManager::Instance(); }
} // namespace

Tarn_DeviceGroupInfo* CDataCenter::GetGroupInfo(long id) { return store()->getGroupInfo(id); }

Tarn_DeviceGroupInfo* CDataCenter::GetGroupInfoByName(const char* name)
{
    return name ? store()->getGroupInfoByName(name) : nullptr;
}

Tarn_DeviceGroupInfo* CDataCenter::GetFirstGroupInfo() { return store()->GetFirstGroupInfo(); }
Tarn_DeviceGroupInfo* CDataCenter::GetNextGroupInfo() { return store()->GetNextGroupInfo(); }
std::vector<Tarn_DeviceGroupInfo> CDataCenter::groups() { return store()->groups(); }

long CDataCenter::AddGroupInfo(Tarn_DeviceGroupInfo* group)
{
    if (!group)
        return TARN_CLIENT_ERROR_PARAM;
    std::lock_guard names(m_nameMutex);
    if (store()->getGroupInfoByName(group->Name)) {
        group->ID = -1;
        return TARN_CLIENT_ERROR_PARAM;
    }
    if (!store()->insertGroup(group))
        return TARN_CLIENT_ERROR_PARAM;
    return static_cast<long>(group->ID);
}

bool CDataCenter::EditGroupInfo(long id, Tarn_DeviceGroupInfo* group)
{
    return store()->updateGroup(id, group);
}

bool CDataCenter::DelGroupInfo(long id) { return store()->removeGroup(id); }
