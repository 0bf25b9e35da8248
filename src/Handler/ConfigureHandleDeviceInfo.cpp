// The configuration handler's firmware upgrades, single and batch, and its
// device log requests.

#include "Global/GlobalAppData.h"
#include "Handler/ConfigureHandle.h"
#include "Logic/DeviceUpgrades.h"
#include "TarnMessages.h"
#include "api/TarnErrors.h"

#include <cstring>

namespace {

constexpr int kRequestSent = 1;
constexpr long kBatchEndDevice = -1;
constexpr std::size_t kMaxFileBytes = sizeof(Inner_Msg::szData);

// A log request: a and b, the times of the items asked for.
Inner_Msg logRequest(LogicMsgId id, long device, int a, int b, long from, long to)
{
    Inner_Msg msg = makeDeviceRequest(id, device);
    msg.nParam1 = a;
    msg.nParam2 = b;
    msg.lParam1 = from;
    msg.lParam2 = to;
    return msg;
}

// The path as it travels in the message, or nothing when it does not fit
// there whole.
std::optional<QByteArray> travellingPath(const char* file)
{
    if (file == nullptr || ::strnlen(file, kMaxFileBytes) >= kMaxFileBytes)
        return std::nullopt;
    return QByteArray(file);
}

} // namespace

void CConfigureHandle::sendUpgrade(long device, const QByteArray& file, int type, int kind)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::Upgrade, device);
    msg.nParam1 = type;
    msg.nParam2 = kind;
    std::memcpy(msg.szData, file.constData(), static_cast<std::size_t>(file.size()));
    send(msg);
}

int CConfigureHandle::startDeviceUpgrade(long device, const char* file, int type, int kind)
{
    const auto path = travellingPath(file);
    if (!path)
        return TARN_CLIENT_ERROR_PARAM;
    sendUpgrade(device, *path, type, kind);
    return kRequestSent;
}

int CConfigureHandle::startDeviceBatchUpgrade(const char* file, int type, long* devices, int count)
{
    const auto path = travellingPath(file);
    if (!path || (count > 0 && devices == nullptr))
        return TARN_CLIENT_ERROR_PARAM;
    QList<long> list;
    for (int i = 0; i < count; ++i)
        list.append(devices[i]);
    const auto first = m_upgradeBatch.start(list, QString::fromLocal8Bit(*path), type);
    if (!first) {
        batchEnded();
        return kRequestSent;
    }
    sendUpgrade(first->device, *path, first->type, tarn::configure::kUpgradeBatchItem);
    return kRequestSent;
}

int CConfigureHandle::nextDeviceUpgrade()
{
    const auto next = m_upgradeBatch.next();
    if (!next) {
        batchEnded();
        return kRequestSent;
    }
    sendUpgrade(next->device, next->file.toLocal8Bit(), next->type, tarn::configure::kUpgradeBatchItem);
    return kRequestSent;
}

// The states travel as integers in the text arguments (TarnMessages.h), so
// the end of a batch carries 0 there, not a pointer to an empty text.
void CConfigureHandle::batchEnded()
{
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS, kBatchEndDevice,
        tarn::configure::kUpgradeBatchItem, 0, Tarn_IntToTextArg(0), Tarn_IntToTextArg(0), ~0UL);
}

void CConfigureHandle::queryDeviceLogInfo(long device, int a, int b, long from, long to, int page)
{
    Inner_Msg msg = logRequest(LogicMsgId::ReadDeviceLog, device, a, b, from, to);
    msg.nParam3 = page;
    send(msg);
}

void CConfigureHandle::exportDeviceLogInfo(
    long device, int a, int b, long from, long to, void* first, void* second)
{
    Inner_Msg msg = logRequest(LogicMsgId::ExportDeviceLog, device, a, b, from, to);
    msg.pBuf1 = first;
    msg.pBuf2 = second;
    send(msg);
}
