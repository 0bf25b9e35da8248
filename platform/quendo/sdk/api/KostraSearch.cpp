// The LAN search without a login, into the caller's callback or buffer, and
// a recorder's search of its cameras over a login.

#include "Bound.h"
#include "LanSearch.h"
#include "LastError.h"
#include "Sdk.h"
#include "kostra.h"
#include "wire/Frame.h"
#include "wire/Search.h"

#include <cstring>

namespace {

KOSTRA_BOOL search(int waitMs, const quendo::sdk::DeviceSink& onDevice)
{
    using namespace quendo::sdk;
    const auto sdk = Sdk::current();
    if (!sdk)
        return failWith(KOSTRA_ERR_NOT_INITIALIZED, 0);
    const SearchStops::Entry running(sdk->searchStops());
    const int found = searchLan(sdk->cancelFd(), running.fd(), waitMs, onDevice);
    if (found < 0)
        return failWith(found, 0);
    if (found == 0)
        return failWith(KOSTRA_ERR_NO_ANSWER, 0);
    setLastError(KOSTRA_OK);
    return 1;
}

} // namespace

extern "C" {

KOSTRA_BOOL KOSTRA_SearchDevice_V2(KOSTRA_SearchCallback onDevice, void* user, int waitMs)
{
    if (onDevice == nullptr)
        return quendo::sdk::failWith(KOSTRA_ERR_BAD_ARGUMENT, 0);
    return search(waitMs, [&](KOSTRA_NET_COMMON& device) { onDevice(&device, user); });
}

KOSTRA_BOOL KOSTRA_SearchDevice(char* buffer, int size, int* returned, int waitMs)
{
    constexpr int kRecordBytes = static_cast<int>(sizeof(KOSTRA_NET_COMMON));
    if (buffer == nullptr || returned == nullptr || size < kRecordBytes)
        return quendo::sdk::failWith(KOSTRA_ERR_BAD_ARGUMENT, 0);
    const int capacity = size / kRecordBytes;
    int stored = 0;
    *returned = 0;
    // Devices beyond the buffer's room are still counted as found: the call
    // says whether anybody answered, the buffer holds what fits.
    const KOSTRA_BOOL found = search(waitMs, [&](KOSTRA_NET_COMMON& device) {
        if (stored < capacity)
            std::memcpy(
                buffer + static_cast<std::ptrdiff_t>(stored++) * kRecordBytes, &device, sizeof device);
    });
    *returned = stored * kRecordBytes;
    return found;
}

void KOSTRA_StopSearch(void)
{
    if (const auto sdk = quendo::sdk::Sdk::current())
        sdk->stopSearches();
}

KOSTRA_BOOL KOSTRA_SearchDeviceEX(int64_t login, char* buffer, int kind, int waitMs, int size)
{
    using namespace quendo;
    if (buffer == nullptr || size < 0)
        return sdk::yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = sdk::bindSession(login);
    if (!bound)
        return 0;
    Json::Value request(Json::objectValue);
    request[wire::kCameraKind] = kind;
    wire::Message answer;
    const int result = bound->request(wire::kCameraSearch, std::move(request), {}, waitMs, &answer);
    if (result != KOSTRA_OK)
        return sdk::yesNo(result);
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    const Json::Value& cameras = answer.json[wire::kCameras];
    const std::size_t room = static_cast<std::size_t>(size) / sizeof(KOSTRA_NET_COMMON);
    std::size_t stored = 0;
    for (Json::ArrayIndex i = 0; cameras.isArray() && i < cameras.size() && stored < room; ++i) {
        KOSTRA_NET_COMMON camera{};
        if (sdk::readDeviceDescription(cameras[i], camera))
            std::memcpy(buffer + stored++ * sizeof camera, &camera, sizeof camera);
    }
    return sdk::yesNo(KOSTRA_OK);
}

} // extern "C"
