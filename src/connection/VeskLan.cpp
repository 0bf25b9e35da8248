// The LAN search and the address change without login of the SDK connection.

#include "connection/VeskConnect.h"

#include <algorithm>
#include <limits>

namespace {

int waitOf(unsigned long waitMs)
{
    return static_cast<int>(std::min<unsigned long>(waitMs, std::numeric_limits<int>::max()));
}

} // namespace

int CVeskConnect::SearchDevice(Tarn_LanDeviceInfo* results, int capacity, int* count, unsigned long waitMs)
{
    return m_lan.SearchDevice(results, capacity, count, waitOf(waitMs));
}

int CVeskConnect::SearchDevice_V2(
    Tarn_LanDeviceInfo* results, int capacity, int* count, unsigned long waitMs, int mode)
{
    return m_lan.SearchDevice_V2(results, capacity, count, waitOf(waitMs), mode);
}

int CVeskConnect::ModifyIPWithoutLogin(const tagTarn_AddrConfig* request)
{
    return m_lan.ModifyIPWithoutLogin(request);
}
