// Devices found on the local network: two maps by "<serial>_<MAC>" and the
// list of the last search. The LAN lock guards the maps only; saving a
// re-addressed device, pinging and queueing it happen after it is released.
#include "Global/DataCenter.h"

#include "storage/TextFields.h"

#include <algorithm>
#include <cstring>

using tarn::storage::fieldBytes;
using tarn::storage::setField;

namespace {

// A key with this in place of a serial or MAC matches by the rest of the key.
const char* const kUnknownPart = "000000000000";

bool hasAddress(const Tarn_LanDeviceInfo& device, const QByteArray& address)
{
    return fieldBytes(device.HostIP) == address;
}

} // namespace

void CDataCenter::MapLocalDevice(const char* key, const Tarn_LanDeviceInfo& device)
{
    if (!key)
        return;
    {
        std::lock_guard lock(m_lanMutex);
        m_lanFound[key] = device;
        m_lanUntaken[key] = device;
    }
    const std::optional<Tarn_DeviceInfo> found = DevcInfoCopyOf(GetDevcInfobyID(key));
    if (!found)
        return;
    Tarn_DeviceInfo stored = *found;
    if (stored.Vendor != device.Vendor)
        return;
    const QByteArray address = fieldBytes(device.HostIP);
    if (std::strncmp(stored.Name, stored.Address, sizeof stored.Address) == 0)
        setField(stored.Name, address);
    setField(stored.Address, address);
    stored.Port = device.TCPPort;
    const long id = static_cast<long>(stored.ID);
    saveDevice(id, stored, false);
    if (!getAutoConnectDevice() || GetDevStatus(id) == DEV_STATUS_ONLINE)
        return;
    queueForLogin(stored);
}

int CDataCenter::FindLocalDevice(const char* key, Tarn_LanDeviceInfo* out)
{
    if (!out)
        return -1;
    if (!key)
        return 0;
    std::string wanted(key);
    std::lock_guard lock(m_lanMutex);
    if (wanted.find(kUnknownPart) == std::string::npos) {
        const auto it = m_lanFound.find(wanted);
        if (it == m_lanFound.end())
            return 0;
        *out = it->second;
        return 1;
    }
    for (std::size_t at; (at = wanted.find(kUnknownPart)) != std::string::npos;)
        wanted.erase(at, std::strlen(kUnknownPart));
    for (const auto& [entryKey, entry] : m_lanFound) {
        if (entryKey.find(wanted) != std::string::npos) {
            *out = entry;
            return 1;
        }
    }
    return 0;
}

int CDataCenter::FindLocalDeviceByIP(const char* address, Tarn_LanDeviceInfo* out)
{
    if (!out)
        return -1;
    if (!address)
        return 0;
    std::lock_guard lock(m_lanMutex);
    const QByteArray wanted(address);
    for (const auto& entry : m_lanFound) {
        if (hasAddress(entry.second, wanted)) {
            *out = entry.second;
            return 1;
        }
    }
    return 0;
}

int CDataCenter::FindLocalDeviceByIpEnableSameIp(const char* address, Tarn_LanDeviceInfo* out)
{
    if (!out)
        return -1;
    if (!address)
        return 0;
    const QByteArray wanted(address);
    std::lock_guard lock(m_lanMutex);
    for (auto it = m_lanUntaken.begin(); it != m_lanUntaken.end(); ++it) {
        if (hasAddress(it->second, wanted)) {
            *out = it->second;
            m_lanUntaken.erase(it);
            return 1;
        }
    }
    return 0;
}

int CDataCenter::CountLocalDeviceAddr(const Tarn_LanDeviceInfo& device)
{
    const QByteArray address = fieldBytes(device.HostIP);
    std::lock_guard lock(m_lanMutex);
    return static_cast<int>(std::count_if(m_lanFound.begin(), m_lanFound.end(),
        [&](const auto& entry) { return hasAddress(entry.second, address); }));
}

int CDataCenter::CountLocalDeviceSN(const char* serial)
{
    if (!serial)
        return 0;
    const QByteArray wanted(serial);
    std::lock_guard lock(m_lanMutex);
    return static_cast<int>(std::count_if(m_lanFound.begin(), m_lanFound.end(),
        [&](const auto& entry) { return fieldBytes(entry.second.SN) == wanted; }));
}

void CDataCenter::ClearSearchDevice()
{
    std::lock_guard lock(m_searchMutex);
    m_searchList.clear();
    m_searchCursor = 0;
}

void CDataCenter::AddSearchDevice(const Tarn_LanDeviceInfo& device)
{
    std::lock_guard lock(m_searchMutex);
    m_searchList.push_back(device);
}

int CDataCenter::GetFirstSearchDevice(Tarn_LanDeviceInfo& out)
{
    {
        std::lock_guard lock(m_searchMutex);
        m_searchCursor = 0;
    }
    return GetNestSearchDevice(out);
}

int CDataCenter::GetNestSearchDevice(Tarn_LanDeviceInfo& out)
{
    std::lock_guard lock(m_searchMutex);
    if (m_searchCursor >= m_searchList.size())
        return -1;
    out = m_searchList[m_searchCursor++];
    return 0;
}

int CDataCenter::GetSearchDeviceByIP(Tarn_LanDeviceInfo& inOut)
{
    std::lock_guard lock(m_searchMutex);
    const QByteArray wanted = fieldBytes(inOut.HostIP);
    for (const Tarn_LanDeviceInfo& device : m_searchList) {
        if (hasAddress(device, wanted)) {
            inOut = device;
            return 0;
        }
    }
    return -1;
}
