// The search of CUdpMsgCenter: one thread per local address broadcasts the
// request and collects the answers; each device is delivered once.

#include "Global/Log.h"
#include "LanProto.h"
#include "cloud/LanRun.h"
#include "cloud/LanSearchAnswer.h"
#include "cloud/LanText.h"
#include "cloud/UdpMsgCenter.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

using Record = tagTarn_NetworkCommon_V2;
constexpr int kRecordSize = static_cast<int>(sizeof(Record));
constexpr int kSearchRequests = 10;
// The requests are spread over the first part of the wait, so that a device
// that misses one (or whose answer is lost) hears the next.
constexpr int kRequestSpreadDivisor = 20;
constexpr int kRequestIntervalMinMs = 10;
constexpr int kRequestIntervalMaxMs = 100;

// Where the found devices go, and which were found: one per call.
class SearchDelivery {
public:
    SearchDelivery(CUdpMsgCenter::SearchCallback callback, void* user)
        : m_callback(callback)
        , m_user(user)
    {
    }
    SearchDelivery(char* buffer, int limit)
        : m_buffer(buffer)
        , m_limit(limit)
    {
    }

    bool full() const
    {
        std::lock_guard lock(m_mutex);
        return m_buffer != nullptr && m_stored >= m_limit;
    }

    void offer(Record& record)
    {
        std::lock_guard lock(m_mutex);
        if (!m_macs.insert(std::string(lanFieldText(record.MAC))).second)
            return;
        if (m_buffer != nullptr) {
            if (m_stored < m_limit)
                std::memcpy(
                    m_buffer + static_cast<std::ptrdiff_t>(m_stored++) * kRecordSize, &record, sizeof record);
        } else if (m_callback != nullptr && m_user != nullptr) {
            m_callback(&record, m_user);
        }
    }

    int found() const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_macs.size());
    }
    int storedBytes() const
    {
        std::lock_guard lock(m_mutex);
        return m_stored * kRecordSize;
    }

private:
    mutable std::mutex m_mutex;
    std::set<std::string> m_macs;
    CUdpMsgCenter::SearchCallback m_callback = nullptr;
    void* m_user = nullptr;
    char* m_buffer = nullptr;
    int m_limit = 0;
    int m_stored = 0;
};

QByteArray searchRequest()
{
    QByteArray request(LAN_HEADER_SIZE, '\0');
    lan_write_header(reinterpret_cast<std::uint8_t*>(request.data()), LAN_MSG_SEARCH, 0, 0);
    return request;
}

void searchThread(
    const LanLocalAddress& local, SearchDelivery& delivery, const LanRunTimer& timer, int waitMs)
{
    LanSocket socket(local);
    if (!socket.bind()) {
        qCDebug(lcNet) << "search socket not bound for" << local.address.toString() << socket.errorText();
        return;
    }
    const QByteArray request = searchRequest();
    const int interval
        = std::clamp(waitMs / kRequestSpreadDivisor, kRequestIntervalMinMs, kRequestIntervalMaxMs);
    int requestsLeft = kSearchRequests;
    QDeadlineTimer nextRequest(0);
    QByteArray datagram;
    QHostAddress sender;
    while (!timer.expired()) {
        if (requestsLeft > 0 && nextRequest.hasExpired()) {
            socket.sendBroadcast(request);
            --requestsLeft;
            nextRequest.setRemainingTime(interval);
        }
        const QDeadlineTimer wake = requestsLeft > 0 ? nextRequest : QDeadlineTimer(QDeadlineTimer::Forever);
        if (!timer.waitForDatagram(socket, wake))
            continue;
        // A flood must not hold the thread past its wait time.
        while (!timer.expired() && socket.takeDatagram(datagram, sender)) {
            if (delivery.full())
                return;
            if (std::optional<Record> record = readSearchAnswer(datagram.constData(), datagram.size()))
                delivery.offer(*record);
        }
    }
}

bool runSearch(SearchDelivery& delivery, int waitMs, const std::atomic<std::uint64_t>& cancelGeneration)
{
    const QList<LanLocalAddress> addresses = lanLocalAddresses();
    if (addresses.isEmpty())
        return false;
    const LanRunTimer timer(waitMs, cancelGeneration);
    runPerAddress(
        addresses, [&](const LanLocalAddress& local) { searchThread(local, delivery, timer, waitMs); });
    qCDebug(lcNet) << "CUdpMsgCenter::searchDevice() " << delivery.found();
    return delivery.found() > 0;
}

} // namespace

bool CUdpMsgCenter::Tarn_KOSTRA_SearchDevice_V2(SearchCallback callback, void* user, int waitMs)
{
    SearchDelivery delivery(callback, user);
    return runSearch(delivery, waitMs, m_cancelGeneration);
}

bool CUdpMsgCenter::Tarn_KOSTRA_SearchDevice(char* buffer, int bufferSize, int* returnedBytes, int waitMs)
{
    const int limit = buffer != nullptr ? std::max(bufferSize, 0) / kRecordSize : 0;
    SearchDelivery delivery(buffer, limit);
    const bool found = runSearch(delivery, waitMs, m_cancelGeneration);
    if (returnedBytes != nullptr)
        *returnedBytes = delivery.storedBytes();
    return found;
}
