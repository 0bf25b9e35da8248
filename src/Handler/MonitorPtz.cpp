// Pan, tilt and zoom commands of a live window, as requests to the module
// that carries them out on the device.

#include "Global/GlobalAppData.h"
#include "Handler/MonitorHandle.h"

namespace {

constexpr int kLastCommand = 30;

// How a command's value travels.
enum class PtzValue {
    StepAndFlag, // nParam3 the step (param), lParam2 the value
    Preset,      // lParam1 the value
    TourPoint,   // nParam3 its low byte, nParam4 the next byte, lParam1 the upper 16 bits (signed)
    TourNumber,  // nParam3 the value
    TourLowByte, // nParam3 its low byte
};

struct PtzRow {
    int first;
    int last;
    LogicMsgId id;
    PtzValue value;
};

// Commands without a row (14 to 16, 20 to 25) send nothing.
constexpr PtzRow kPtzRows[] = {
    {0, 7, LogicMsgId::PtzDirection, PtzValue::StepAndFlag},
    {8, 13, LogicMsgId::PtzLens, PtzValue::StepAndFlag},
    {17, 17, LogicMsgId::PtzSetPreset, PtzValue::Preset},
    {18, 18, LogicMsgId::PtzDeletePreset, PtzValue::Preset},
    {19, 19, LogicMsgId::PtzGoToPreset, PtzValue::Preset},
    {26, 26, LogicMsgId::PtzAddTourPoint, PtzValue::TourPoint},
    {27, 27, LogicMsgId::PtzDeleteTourPoint, PtzValue::TourPoint},
    {28, 29, LogicMsgId::PtzTour, PtzValue::TourNumber},
    {30, 30, LogicMsgId::PtzClearTour, PtzValue::TourLowByte},
};

const PtzRow* rowOf(int command)
{
    for (const PtzRow& row : kPtzRows) {
        if (command >= row.first && command <= row.last)
            return &row;
    }
    return nullptr;
}

void putValue(Inner_Msg& msg, PtzValue kind, int param, int value)
{
    constexpr int kByte = 0xFF;
    constexpr int kByteBits = 8;
    constexpr int kUpperShift = 16;
    switch (kind) {
    case PtzValue::StepAndFlag:
        msg.nParam3 = param;
        msg.lParam2 = value;
        break;
    case PtzValue::Preset:
        msg.lParam1 = value;
        break;
    case PtzValue::TourPoint:
        msg.nParam3 = value & kByte;
        msg.nParam4 = (value >> kByteBits) & kByte;
        msg.lParam1 = value >> kUpperShift;
        break;
    case PtzValue::TourNumber:
        msg.nParam3 = value;
        break;
    case PtzValue::TourLowByte:
        msg.nParam3 = value & kByte;
        break;
    }
}

} // namespace

bool CMonitorHandle::SendPTZCOmmand(int window, int command, int param, int value)
{
    if (window < 0 || command < 0 || command > kLastCommand)
        return false;
    CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window);
    const PtzRow* row = rowOf(command);
    if (info == nullptr || info->GetPlayType() != EnumPlayType::Live || row == nullptr)
        return false;
    Inner_Msg msg = aboutWindow(row->id, LogicMsgKind::Request, *info);
    msg.nParam2 = command;
    putValue(msg, row->value, param, value);
    send(msg);
    return true;
}
