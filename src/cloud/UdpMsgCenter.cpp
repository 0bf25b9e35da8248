#include "cloud/UdpMsgCenter.h"

#include "Global/Singleton.h"

namespace {

tarn::SingletonSlot<CUdpMsgCenter>& slot()
{
    static tarn::SingletonSlot<CUdpMsgCenter> instance;
    return instance;
}

} // namespace

CUdpMsgCenter* CUdpMsgCenter::Instance()
{
    return slot().get([] { return new CUdpMsgCenter(); });
}

void CUdpMsgCenter::UnInstance() { slot().reset(); }

void CUdpMsgCenter::CancelRunning() { m_cancelGeneration.fetch_add(1); }
