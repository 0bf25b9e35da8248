#include "Logic/TransferCallbacks.h"

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Logic/ConfigureAnswers.h"
#include "kostra.h"

namespace tarn::configure {
namespace {

enum TransferType : int { kAlarmVoice = 346, kExport = 365, kImport = 366 };

constexpr int kRefusedFile = -100;
constexpr int kBroken = -3;

// Hands the notification `make` builds for the device of the login to the
// root, while the receiver is open and the store knows the login.
template <class Make> void deliver(long loginHandle, void* module, Make&& make)
{
    if (module == nullptr)
        return;
    static_cast<TransferReceiver*>(module)->pass([&](CProcessBase& root) {
        const Tarn_DeviceInfo* device = CDataCenter::Instance()->GetDevcInfobyLoginID(loginHandle);
        if (device != nullptr)
            send(root, make(static_cast<long>(device->ID)));
    });
}

Logic_Msg written(long deviceId, int type, int value)
{
    Logic_Msg msg = toApplication(LogicMsgId::ConfigWritten, deviceId);
    msg.nParam1 = 0;
    msg.nParam2 = type;
    msg.nParam3 = value;
    return msg;
}

} // namespace

TransferReceiver& TransferReceiver::instance()
{
    static TransferReceiver receiver;
    return receiver;
}

void TransferReceiver::open(CProcessBase* root)
{
    std::lock_guard lock(m_mutex);
    m_root = root;
}

void TransferReceiver::close()
{
    std::lock_guard lock(m_mutex);
    m_root = nullptr;
}

void cbRecvMutilTransData(long loginHandle, int channel, int, int result, void* module)
{
    const int value = result == KOSTRA_EXPORT_DONE ? 1 : 0;
    qCDebug(lcLogic) << "cbRecvMutilTransData______nRet_______" << value;
    deliver(loginHandle, module, [&](long deviceId) {
        Logic_Msg msg = toApplication(LogicMsgId::ConfigRead, deviceId);
        msg.nParam1 = channel;
        msg.nParam2 = kExport;
        msg.nParam4 = value;
        return msg;
    });
}

void cbSendMutilTransData(long loginHandle, int result, int code, char*, void* module)
{
    qCDebug(lcLogic).nospace() << "cbSendMutilTransData______nResult_______" << result << "_____" << code
                               << "_________";
    const int value = result == KOSTRA_TRANSFER_DONE                        ? 1
        : result == KOSTRA_TRANSFER_REFUSED && code == KOSTRA_FILE_REJECTED ? kRefusedFile
                                                                            : 0;
    deliver(loginHandle, module, [&](long deviceId) { return written(deviceId, kImport, value); });
}

void RecordSendCallBack(long loginHandle, int result, int code, char*, void* module)
{
    const int value = result == KOSTRA_TRANSFER_DONE ? 1
        : result == KOSTRA_TRANSFER_BROKEN           ? kBroken
        : result == KOSTRA_TRANSFER_REFUSED          ? -code
                                                     : -1;
    deliver(loginHandle, module, [&](long deviceId) { return written(deviceId, kAlarmVoice, value); });
}

} // namespace tarn::configure
