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

// The device of a login, or 0 when the callback is for none the store knows.
long deviceOf(long loginHandle, void* module)
{
    if (module == nullptr)
        return 0;
    const Tarn_DeviceInfo* device = CDataCenter::Instance()->GetDevcInfobyLoginID(loginHandle);
    return device != nullptr ? static_cast<long>(device->ID) : 0;
}

void written(void* module, long deviceId, int type, int value)
{
    Logic_Msg msg = toApplication(static_cast<LogicMsgId>(17), deviceId);
    msg.nParam1 = 0;
    msg.nParam2 = type;
    msg.nParam3 = value;
    send(*static_cast<CProcessBase*>(module), msg);
}

} // namespace

void cbRecvMutilTransData(long loginHandle, int channel, int, int result, void* module)
{
    const long deviceId = deviceOf(loginHandle, module);
    if (deviceId == 0)
        return;
    const int value = result == KOSTRA_EXPORT_DONE ? 1 : 0;
    qCDebug(lcLogic) << "cbRecvMutilTransData______nRet_______" << value;
    Logic_Msg msg = toApplication(static_cast<LogicMsgId>(16), deviceId);
    msg.nParam1 = channel;
    msg.nParam2 = kExport;
    msg.nParam4 = value;
    send(*static_cast<CProcessBase*>(module), msg);
}

void cbSendMutilTransData(long loginHandle, int result, int code, char*, void* module)
{
    const long deviceId = deviceOf(loginHandle, module);
    if (deviceId == 0)
        return;
    qCDebug(lcLogic).nospace() << "cbSendMutilTransData______nResult_______" << result << "_____" << code
                               << "_________";
    const int value = result == KOSTRA_TRANSFER_DONE                        ? 1
        : result == KOSTRA_TRANSFER_REFUSED && code == KOSTRA_FILE_REJECTED ? kRefusedFile
                                                                            : 0;
    written(module, deviceId, kImport, value);
}

void RecordSendCallBack(long loginHandle, int result, int code, char*, void* module)
{
    const long deviceId = deviceOf(loginHandle, module);
    if (deviceId == 0)
        return;
    const int value = result == KOSTRA_TRANSFER_DONE ? 1
        : result == KOSTRA_TRANSFER_BROKEN           ? kBroken
        : result == KOSTRA_TRANSFER_REFUSED          ? -code
                                                     : -1;
    written(module, deviceId, kAlarmVoice, value);
}

} // namespace tarn::configure
