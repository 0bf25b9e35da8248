#include "Handler/LanSearchResults.h"

#include "connection/SocketInterFace.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <map>

namespace tarn::handler {
namespace {

constexpr std::size_t kMacTextLength = 17; // six pairs of digits and five colons
constexpr std::size_t kKeyMaxChars = 127;
constexpr std::uint32_t kOrderBase = 255;
// Another maker's devices that the search knows by their MAC alone.
constexpr std::int32_t kVendorKnownByMac = 3;

template <std::size_t N> std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

template <typename Map> std::vector<Tarn_LanDeviceInfo> valuesOf(const Map& map)
{
    std::vector<Tarn_LanDeviceInfo> values;
    values.reserve(map.size());
    for (const auto& entry : map)
        values.push_back(entry.second);
    return values;
}

bool keeps(const Tarn_LanDeviceInfo& earlier, const Tarn_LanDeviceInfo& later)
{
    return isSdkVendor(earlier.Vendor) && later.Vendor == kVendorKnownByMac;
}

} // namespace

std::vector<Tarn_LanDeviceInfo> mergeFound(const std::vector<Tarn_LanDeviceInfo>& found)
{
    std::map<std::string, Tarn_LanDeviceInfo> byKey;
    for (const Tarn_LanDeviceInfo& device : found) {
        const std::string mac = fieldText(device.MAC);
        if (mac.size() == kMacTextLength) {
            const auto it = byKey.find(mac);
            if (it == byKey.end() || !keeps(it->second, device))
                byKey[mac] = device;
        } else if (const std::string serial = fieldText(device.SN); !serial.empty()) {
            byKey[serial] = device;
        }
    }
    return valuesOf(byKey);
}

std::uint32_t addressOrderKey(const Tarn_LanDeviceInfo& device)
{
    const std::string text = fieldText(device.HostIP);
    std::array<int, 4> part{};
    if (std::sscanf(text.c_str(), "%d.%d.%d.%d", &part[0], &part[1], &part[2], &part[3]) < 1)
        return 0;
    std::uint32_t key = 0;
    for (const int number : part)
        key = key * kOrderBase + static_cast<std::uint32_t>(number);
    return key;
}

std::vector<Tarn_LanDeviceInfo> sortByAddress(const std::vector<Tarn_LanDeviceInfo>& devices)
{
    std::multimap<std::uint32_t, Tarn_LanDeviceInfo> byAddress;
    for (const Tarn_LanDeviceInfo& device : devices) {
        const std::uint32_t key = addressOrderKey(device);
        // Before the others of its key: the later record comes first.
        byAddress.emplace_hint(byAddress.lower_bound(key), key, device);
    }
    return valuesOf(byAddress);
}

std::string lanDeviceKey(const Tarn_LanDeviceInfo& device)
{
    const std::string serial = fieldText(device.SN);
    const std::string mac = fieldText(device.MAC);
    std::string key;
    if (isSdkVendor(device.Vendor))
        key = serial + "_" + mac;
    else if (device.Vendor == Tarn_Vendor_Decoder1 || device.Vendor == Tarn_Vendor_Decoder5)
        key = serial + "_" + serial;
    else if (device.Vendor == kVendorKnownByMac)
        key = mac + "_" + mac;
    return key.substr(0, kKeyMaxChars);
}

} // namespace tarn::handler
