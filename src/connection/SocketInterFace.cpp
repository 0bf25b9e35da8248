#include "connection/SocketInterFace.h"

#include "connection/VeskConnect.h"

#include <array>

namespace {

constexpr std::array kSdkVendors{Tarn_Vendor_Own, Tarn_Vendor_Own8, Tarn_Vendor_Own9, Tarn_Vendor_Own10};

} // namespace

bool isSdkVendor(int vendor)
{
    for (const auto served : kSdkVendors) {
        if (vendor == served)
            return true;
    }
    return false;
}

ISocketInterFace* ISocketInterFace::CreateObject(tagTarn_DeviceType, tagTarn_DeviceVendor vendor)
{
    return isSdkVendor(vendor) ? CVeskConnect::Instance() : nullptr;
}

void ISocketInterFace::DeleteObject(tagTarn_DeviceType, tagTarn_DeviceVendor vendor)
{
    if (isSdkVendor(vendor))
        CVeskConnect::UnInstace();
}

int ISocketInterFace::AddRealFuncByHandle(long handle, __Real_Func receiver)
{
    std::lock_guard lock(m_realFuncsMutex);
    m_realFuncs[handle] = receiver;
    return 0;
}

int ISocketInterFace::FindRealFuncByHandle(long handle, __Real_Func& receiver)
{
    std::lock_guard lock(m_realFuncsMutex);
    const auto it = m_realFuncs.find(handle);
    if (it == m_realFuncs.end())
        return -1;
    receiver = it->second;
    return 0;
}

int ISocketInterFace::DelRealFuncByHandle(long handle)
{
    std::lock_guard lock(m_realFuncsMutex);
    return m_realFuncs.erase(handle) == 1 ? 0 : -1;
}
