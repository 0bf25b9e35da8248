// The relogin rounds: one device per turn, first round before secondary,
// failures that a retry may cure queued again without limit.

#include "Global/DataCenter.h"
#include "Global/ErrorLogLine.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/Ping.h"
#include "Logic/LoginDeviceMdl.h"
#include "api/TarnErrors.h"

#include <array>
#include <chrono>
#include <cstring>

namespace {

using namespace std::chrono_literals;

constexpr auto kIdleWait = 100ms;        // upper bound: a queued id ends it at once
constexpr auto kSecondaryPause = 1000ms; // paces the devices that did not answer before
constexpr auto kTurnPause = 100ms;
constexpr int kPingWaitMs = 1000;
constexpr int kLoginOk = 100;
constexpr int kLoginByAddressAlias = -1; // Tarn_LoginByCloudSerialOnLan, reached by address too

// Results that no retry can cure: the device stays out of the rounds until
// something queues it again.
constexpr std::array kFinalErrors{TARN_CLIENT_ERROR_SDK_43, TARN_CLIENT_ERROR_SDK_28,
    TARN_CLIENT_ERROR_NOT_SUPPORT, TARN_CLIENT_ERROR_NO_USER, TARN_CLIENT_ERROR_PASSWORD};

bool isFinalError(int result)
{
    for (const int final : kFinalErrors) {
        if (result == final)
            return true;
    }
    return false;
}

const char* const kFirstPhrase = "<<<<<<<<<<<<<<<<<<  >>>>>>>>>>CLoginDeviceMdl::Heartbeat_Login First";
const char* const kSecondPhrase = "<<<<<<<<<<<<<<<<<<  >>>>>>>>>>CLoginDeviceMdl::Heartbeat_Login Second";

} // namespace

void CLoginDeviceMdl::Heartbeat_Login()
{
    while (!m_reloginStop.stopped()) {
        const std::optional<LoginRounds::Taken> taken = m_rounds.take();
        if (!taken) {
            m_rounds.waitForWork(kIdleWait);
            continue;
        }
        const bool first = taken->round == LoginRounds::Round::First;
        qCDebug(lcLogic) << (first ? kFirstPhrase : kSecondPhrase) << taken->id;
        tarn::addErrorLogLine(QLatin1String(first ? kFirstPhrase : kSecondPhrase));
        if (!first && !m_reloginStop.pause(kSecondaryPause))
            break;
        reloginTurn(*taken);
        m_reloginStop.pause(kTurnPause);
    }
}

void CLoginDeviceMdl::reloginTurn(const LoginRounds::Taken& taken)
{
    std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(taken.id);
    if (!device || device->Removed)
        return;
    if (m_lanAddress.autoChange()) {
        const LanAddressChange::Turn turn
            = m_lanAddress.autoChangeStep(*device, [this] { return m_reloginStop.stopped(); });
        if (turn != LanAddressChange::Turn::Login)
            return;
        // The step may have moved the device: the login follows with the
        // record as the change left it, not the copy taken before.
        device = CDataCenter::Instance()->DevcInfoCopy(taken.id);
        if (!device || device->Removed)
            return;
    }
    if (device->LoginType == Tarn_LoginByAddress || device->LoginType == kLoginByAddressAlias) {
        char address[sizeof device->Address + 1] = {};
        std::memcpy(address, device->Address, sizeof device->Address);
        if (!Ping(address, kPingWaitMs)) {
            if (device->LoginID > 0)
                return; // logged in meanwhile
            CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT, taken.id, 0,
                TARN_CLIENT_ERROR_NOT_LOGIN, nullptr, nullptr, 0);
            m_rounds.add(taken.id, LoginRounds::Round::Secondary);
            return;
        }
    }
    bool changed = false;
    const int result = LoginDevice(taken.id, changed);
    qCDebug(lcLogic) << "<<<<<<<<<<<<<<<<<<<<<<<<,,ReLoginDevice Ret = " << result;
    tarn::addErrorLogLine(QStringLiteral("<<<<<<<<<<<<<<<<<<<<<<<<,,ReLoginDevice Ret = %1").arg(result));
    if (result > 0 || result == TARN_CLIENT_ERROR_DEVICE_NOTEXIST) {
        if (result == kLoginOk)
            notifyApplication(LogicMsgId::DeviceStateChanged, taken.id);
        m_rounds.remove(taken.id);
    } else if (!isFinalError(result)) {
        if (const std::optional<Tarn_DeviceInfo> again = CDataCenter::Instance()->DevcInfoCopy(taken.id))
            requeue(*again, LoginRounds::Round::Secondary);
    }
}
