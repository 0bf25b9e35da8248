#include "cloud/QueryThread.h"

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Global/Singleton.h"
#include "connection/SocketInterFace.h"

namespace {

tarn::SingletonSlot<QueryThread> g_thread;
constexpr int kBetweenQueriesMs = 10;

// The pacing of results is also done on threads of the device connection
// (stored pictures), which may still pace while the thread object goes; so
// the wait is not the object's but lives as long as the process.
struct PaceGate {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopped = false;
};

PaceGate& paceGate()
{
    static PaceGate gate;
    return gate;
}

void setPaceStopped(bool stopped)
{
    PaceGate& gate = paceGate();
    {
        std::lock_guard lock(gate.mutex);
        gate.stopped = stopped;
    }
    gate.wake.notify_all();
}

} // namespace

QueryThread* QueryThread::Instance()
{
    return g_thread.get([] {
        setPaceStopped(false);
        return new QueryThread;
    });
}

void QueryThread::Uninstance()
{
    qCDebug(lcCore) << "QueryThread::UnInstance"
                    << "before";
    g_thread.reset();
}

QueryThread::~QueryThread()
{
    stopThread();
    wait();
    std::lock_guard lock(m_mutex);
    m_queue.clear();
}

void QueryThread::addQueryInfo(QueryThreadParam item)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({item.condition, std::unique_ptr<RecordQueryContext>(item.context)});
    }
    m_wake.notify_all();
}

void QueryThread::stopThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    setPaceStopped(true);
}

void QueryThread::pace(int ms)
{
    PaceGate& gate = paceGate();
    std::unique_lock lock(gate.mutex);
    gate.wake.wait_for(lock, std::chrono::milliseconds(ms), [&gate] { return gate.stopped; });
}

void QueryThread::run()
{
    for (;;) {
        Item item;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) {
                m_queue.clear();
                return;
            }
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        runOne(item);
    }
}

void QueryThread::runOne(Item& item)
{
    const long deviceId = static_cast<long>(item.condition.lDeviceID);
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId);
    ISocketInterFace* connection = device
        ? ISocketInterFace::CreateObject(static_cast<tagTarn_DeviceType>(device->DeviceType),
            static_cast<tagTarn_DeviceVendor>(device->Vendor))
        : nullptr;
    if (!device || device->LoginID <= 0 || connection == nullptr) {
        // The host waits for the end of every query it asked for.
        std::lock_guard lock(item.context->link->mutex);
        if (IRecordQueryReceiver* receiver = item.context->link->receiver)
            receiver->OnQueryRefused(deviceId, item.condition.nChannel);
        return;
    }
    item.condition.lLoginID = device->LoginID;
    connection->QueryRecordFile(item.condition, item.context.get());
    item.context.reset();
    pace(kBetweenQueriesMs);
}
