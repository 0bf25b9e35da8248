#include "connection/DeviceConfigSession.h"

#include "connection/ConfigSessionCallbacks.h"
#include "connection/ConfigSessionCopies.h"

#include <cstring>

using tarn::config::readThroughCopy;
using tarn::config::writeThroughCopy;

CDeviceConfigSession::CDeviceConfigSession(const std::string& key, long devId, int channel, int second)
    : CSessionBase{key, devId, channel, second}
{
    Praxen_init(tarn::config::GetParmCallFunc, tarn::config::SaveParmCallFunc,
        tarn::config::GetAbilityCallBackFunc, this, deviceKey());
}

CDeviceConfigSession::~CDeviceConfigSession() { Praxen_UnInit(deviceKey()); }

bool CDeviceConfigSession::UTFToMB(char* dst, const char* src, int len)
{
    if (dst == nullptr || src == nullptr || len <= 0)
        return true;
    const std::size_t limit = static_cast<std::size_t>(len);
    const std::size_t length = ::strnlen(src, limit);
    std::memcpy(dst, src, length);
    if (length < limit)
        dst[length] = '\0';
    return true;
}

#define TARN_SESSION_DEVICE_MEMBER(get, set, Record, libraryGet, librarySet)                                 \
    int CDeviceConfigSession::get(Record* record)                                                            \
    {                                                                                                        \
        return readThroughCopy(record, [&](Record* copy) { return libraryGet(copy, deviceKey()); });         \
    }                                                                                                        \
    int CDeviceConfigSession::set(Record* record)                                                            \
    {                                                                                                        \
        return writeThroughCopy(record, [&](Record* copy) { return librarySet(copy, deviceKey()); });        \
    }
TARN_SESSION_DEVICE_RECORDS(TARN_SESSION_DEVICE_MEMBER)
#undef TARN_SESSION_DEVICE_MEMBER

#define TARN_SESSION_CHANNEL_MEMBER(get, set, Record, libraryGet, librarySet)                                \
    int CDeviceConfigSession::get(int channel, Record* record)                                               \
    {                                                                                                        \
        return readThroughCopy(                                                                              \
            record, [&](Record* copy) { return libraryGet(copy, channel, deviceKey()); });                   \
    }                                                                                                        \
    int CDeviceConfigSession::set(int channel, Record* record)                                               \
    {                                                                                                        \
        return writeThroughCopy(                                                                             \
            record, [&](Record* copy) { return librarySet(copy, channel, deviceKey()); });                   \
    }
TARN_SESSION_CHANNEL_RECORDS(TARN_SESSION_CHANNEL_MEMBER)
#undef TARN_SESSION_CHANNEL_MEMBER

#define TARN_SESSION_READ_MEMBER(get, Record, libraryGet)                                                    \
    int CDeviceConfigSession::get(Record* record)                                                            \
    {                                                                                                        \
        return readThroughCopy(record, [&](Record* copy) { return libraryGet(copy, deviceKey()); });         \
    }
#define TARN_SESSION_WRITE_MEMBER(set, Record, librarySet)                                                   \
    int CDeviceConfigSession::set(Record* record)                                                            \
    {                                                                                                        \
        return writeThroughCopy(record, [&](Record* copy) { return librarySet(copy, deviceKey()); });        \
    }
TARN_SESSION_DEVICE_READS(TARN_SESSION_READ_MEMBER)
TARN_SESSION_DEVICE_WRITES(TARN_SESSION_WRITE_MEMBER)
#undef TARN_SESSION_READ_MEMBER
#undef TARN_SESSION_WRITE_MEMBER

#define TARN_SESSION_SERVICE_READ(get, Record, service)                                                      \
    int CDeviceConfigSession::get(Record* record)                                                            \
    {                                                                                                        \
        return readThroughCopy(record,                                                                       \
            [&](Record* copy) { return Praxen_GetNetServiceConfigInfo(copy, service, deviceKey()); });       \
    }
#define TARN_SESSION_SERVICE_WRITE(set, Record, service)                                                     \
    int CDeviceConfigSession::set(Record* record)                                                            \
    {                                                                                                        \
        return writeThroughCopy(record,                                                                      \
            [&](Record* copy) { return Praxen_SaveNetServiceConfigInfo(copy, service, deviceKey()); });      \
    }
#define TARN_SESSION_SERVICE_PAIR(get, set, Record, service)                                                 \
    TARN_SESSION_SERVICE_READ(get, Record, service)                                                          \
    TARN_SESSION_SERVICE_WRITE(set, Record, service)
TARN_SESSION_NET_SERVICES(TARN_SESSION_SERVICE_PAIR)
TARN_SESSION_NET_ACTIONS(TARN_SESSION_SERVICE_WRITE)
#undef TARN_SESSION_SERVICE_PAIR
#undef TARN_SESSION_SERVICE_READ
#undef TARN_SESSION_SERVICE_WRITE

#define TARN_SESSION_USER_MEMBER(set, Record, LibraryRecord, libraryCall)                                    \
    static_assert(sizeof(Record) == sizeof(LibraryRecord));                                                  \
    int CDeviceConfigSession::set(Record* record)                                                            \
    {                                                                                                        \
        return writeThroughCopy(record, [&](Record* copy) {                                                  \
            return libraryCall(*reinterpret_cast<const LibraryRecord*>(copy), deviceKey());                  \
        });                                                                                                  \
    }
TARN_SESSION_USER_CHANGES(TARN_SESSION_USER_MEMBER)
#undef TARN_SESSION_USER_MEMBER
