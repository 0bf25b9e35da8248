#include "Logic/DigitalStatusPoller.h"

#include "Global/DataCenter.h"
#include "Logic/ConfigureMdl.h"
#include "connection/SocketInterFace.h"

namespace tarn::configure {
namespace {

constexpr long kChannelStates = 102;
constexpr int kDeviceWide = -1;
constexpr int kTranslated = 0;

} // namespace

void DigitalStatusPoller::start()
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_thread = std::thread([this] { run(); });
}

void DigitalStatusPoller::stop()
{
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        thread.swap(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable())
        thread.join();
}

bool DigitalStatusPoller::running() const
{
    std::lock_guard lock(m_mutex);
    return m_thread.joinable() && !m_stop;
}

bool DigitalStatusPoller::pause(std::chrono::milliseconds length)
{
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, length, [this] { return m_stop; });
}

void DigitalStatusPoller::run()
{
    CDataCenter& data = *CDataCenter::Instance();
    do {
        for (int i = 0; i < data.GetDevCount(); ++i) {
            const std::optional<Tarn_DeviceInfo> device = data.DevcInfoCopyOf(data.GetDevcInfoByIndex(i));
            if (device && isSdkVendor(device->Vendor) && device->LoginID >= 1 && device->DigitalChan >= 1)
                poll(static_cast<long>(device->ID));
            if (!pause(kAfterDevice))
                return;
        }
    } while (pause(kAfterRound));
}

void DigitalStatusPoller::poll(long deviceId)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId);
    ISocketInterFace* connection = device
        ? ISocketInterFace::CreateObject(static_cast<tagTarn_DeviceType>(device->DeviceType),
            static_cast<tagTarn_DeviceVendor>(device->Vendor))
        : nullptr;
    if (connection == nullptr)
        return;
    tagTarn_NetDecorderChnStatusAll state{};
    unsigned long returned = 0;
    if (connection->GetDevConfig(static_cast<long>(device->LoginID), deviceId, kChannelStates, kDeviceWide,
            reinterpret_cast<char*>(&state), sizeof state, returned, kTranslated)
        <= 0)
        return;
    tagTarn_NetDecorderChnStatusAll* kept = nullptr;
    {
        std::lock_guard lock(m_mutex);
        auto& slot = m_states[deviceId];
        if (!slot)
            slot = std::make_unique<tagTarn_NetDecorderChnStatusAll>();
        *slot = state;
        kept = slot.get();
    }
    Logic_Msg msg = m_module.notification(LogicMsgId::DigitalStatus, deviceId);
    msg.pBuf1 = kept;
    m_module.notify(msg);
}

std::optional<tagTarn_NetDecorderChnStatusAll> DigitalStatusPoller::latest(long deviceId) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_states.find(deviceId);
    if (it == m_states.end())
        return std::nullopt;
    return *it->second;
}

} // namespace tarn::configure
