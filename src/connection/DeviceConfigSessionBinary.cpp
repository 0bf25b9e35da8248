// The typed members that reach a device configuration by number through
// the connection object rather than the configuration library.

#include "connection/DeviceConfigSession.h"
#include "connection/SessionDeviceLink.h"
#include "connection/SocketInterFace.h"
#include "connection/WholeConfigRead.h"

#include <cstddef>

using tarn::config::sessionDeviceLink;

namespace {

constexpr int kDeviceWide = -1;
constexpr int kTranslated = 0;

// Configurations of the video colour record.
constexpr long kColourTail = 84; // bytes 84 to 203
constexpr long kColourHead = 94; // bytes 0 to 83

// What a member answers without record, device or connection object.
constexpr int missingResult(long config)
{
    return config == 188 || config == 340 || config == 309 || config == 235 ? 0 : -1;
}

int readConfig(long devId, long config, int channel, void* bytes, std::size_t size)
{
    const auto link = sessionDeviceLink(devId);
    if (bytes == nullptr || !link)
        return missingResult(config);
    return static_cast<int>(tarn::config::readWholeConfig(*link->connection, link->login, devId, config,
        channel, static_cast<char*>(bytes), size, kTranslated));
}

int writeConfig(long devId, long config, int channel, void* bytes, std::size_t size)
{
    const auto link = sessionDeviceLink(devId);
    if (bytes == nullptr || !link)
        return missingResult(config);
    return link->connection->SetDevConfig(
        link->login, devId, config, channel, static_cast<char*>(bytes), size, kTranslated);
}

} // namespace

#define TARN_SESSION_BINARY_READ(name, Record, config, perChannel)                                           \
    int CDeviceConfigSession::name(int channel, Record* record)                                              \
    {                                                                                                        \
        return readConfig(devId, config, perChannel ? channel : kDeviceWide, record, sizeof(Record));        \
    }
#define TARN_SESSION_BINARY_WRITE(name, Record, config, perChannel)                                          \
    int CDeviceConfigSession::name(int channel, Record* record)                                              \
    {                                                                                                        \
        return writeConfig(devId, config, perChannel ? channel : kDeviceWide, record, sizeof(Record));       \
    }
TARN_SESSION_BINARY_READS(TARN_SESSION_BINARY_READ)
TARN_SESSION_BINARY_WRITES(TARN_SESSION_BINARY_WRITE)
#undef TARN_SESSION_BINARY_READ
#undef TARN_SESSION_BINARY_WRITE

int CDeviceConfigSession::GetDevVideoColor(int channel, tagTarn_VideoColorConfig* record)
{
    if (record == nullptr)
        return -1;
    const int tail = readConfig(devId, kColourTail, channel, record->config84, sizeof record->config84);
    if (tail <= 0)
        return tail;
    return readConfig(devId, kColourHead, channel, record->config94, sizeof record->config94);
}

int CDeviceConfigSession::SetDevVideoColor(int channel, tagTarn_VideoColorConfig* record)
{
    if (record == nullptr)
        return -1;
    const int tail = writeConfig(devId, kColourTail, channel, record->config84, sizeof record->config84);
    if (tail <= 0)
        return tail;
    return writeConfig(devId, kColourHead, channel, record->config94, sizeof record->config94);
}
