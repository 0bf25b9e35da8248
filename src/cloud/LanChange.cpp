// The network change of CUdpMsgCenter: one thread per local address
// broadcasts the new settings once and waits for the device's answer.

#include "Global/Log.h"
#include "LanProto.h"
#include "api/TarnErrors.h"
#include "cloud/LanChangeMessage.h"
#include "cloud/LanRun.h"
#include "cloud/UdpMsgCenter.h"

#include <cstring>
#include <mutex>
#include <optional>

namespace {

// The outcome of one change, shared by its threads. A stage only ever moves
// up, so a thread that heard nothing cannot overwrite a device's answer.
class ChangeOutcome {
public:
    enum class Stage { NothingSent, SocketFailed, SentNoAnswer, Answered };

    void reach(Stage stage, int answer = 0)
    {
        std::lock_guard lock(m_mutex);
        if (stage <= m_stage)
            return;
        m_stage = stage;
        m_answer = answer;
    }

    bool answered() const
    {
        std::lock_guard lock(m_mutex);
        return m_stage == Stage::Answered;
    }

    int result() const
    {
        std::lock_guard lock(m_mutex);
        switch (m_stage) {
        case Stage::Answered:
            if (m_answer == LAN_RET_OK)
                return TARN_CLIENT_OK;
            return m_answer == LAN_RET_PASSWORD ? TARN_CLIENT_ERROR_PASSWORD : TARN_CLIENT_ERROR_PARAM;
        case Stage::SentNoAnswer:
            return TARN_CLIENT_ERROR_TIMEOUT;
        case Stage::SocketFailed:
            return CUdpMsgCenter::kChangeSocketError;
        case Stage::NothingSent:
            break;
        }
        return TARN_CLIENT_ERROR_PARAM;
    }

private:
    mutable std::mutex m_mutex;
    Stage m_stage = Stage::NothingSent;
    int m_answer = 0;
};

void changeThread(
    const LanLocalAddress& local, const QByteArray& message, ChangeOutcome& outcome, const LanRunTimer& timer)
{
    LanSocket socket(local);
    if (!socket.bind()) {
        outcome.reach(ChangeOutcome::Stage::SocketFailed);
        return;
    }
    // A late copy of an answer to an earlier change may wait on the port
    // already; it would read as this change's answer.
    socket.discardWaiting();
    if (!socket.sendBroadcast(message)) {
        qCDebug(lcNet) << QStringLiteral("WriteDatagram Error:%1").arg(socket.errorText());
        return;
    }
    outcome.reach(ChangeOutcome::Stage::SentNoAnswer);
    QByteArray datagram;
    QHostAddress sender;
    const auto answered = [&outcome] { return outcome.answered(); };
    while (timer.waitForDatagram(socket, QDeadlineTimer(QDeadlineTimer::Forever), answered)) {
        while (!timer.expired() && !answered() && socket.takeDatagram(datagram, sender)) {
            if (const std::optional<int> answer = readChangeAnswer(datagram.constData(), datagram.size())) {
                outcome.reach(ChangeOutcome::Stage::Answered, *answer);
                return;
            }
        }
    }
}

} // namespace

int CUdpMsgCenter::Tarn_KOSTRA_SetConfigOverNet(
    unsigned long /*command*/, int channel, char* record, unsigned long recordSize, int waitMs)
{
    if (record == nullptr || recordSize < sizeof(NetCommonRecord))
        return TARN_CLIENT_ERROR_PARAM;
    NetCommonRecord settings;
    std::memcpy(&settings, record, sizeof settings);
    const QByteArray message = buildChangeMessage(channel, settings);

    const QList<LanLocalAddress> addresses = lanLocalAddresses();
    ChangeOutcome outcome;
    const LanRunTimer timer(waitMs, m_cancelGeneration);
    runPerAddress(
        addresses, [&](const LanLocalAddress& local) { changeThread(local, message, outcome, timer); });
    return outcome.result();
}
