// Life of the SDK connection: start-up from the server settings, the
// trampolines through which the SDK's callbacks reach the registered ones,
// and the device language.

#include "connection/VeskConnect.h"
#include "connection/RecordQueries.h"

#include "Global/AppPaths.h"
#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "connection/DeviceCodes.h"
#include "connection/HostAddress.h"

#include "OrbelParser.h"
#include "kostra.h"

#include <QSettings>

#include <array>
#include <cstring>

namespace {

tarn::SingletonSlot<CVeskConnect> g_connection;

const QString kServerAddressKey = QStringLiteral("SeverSet/SeverIp");
const QString kSkipP2PKey = QStringLiteral("SeverSet/SkipP2P");
const QString kEncryptKey = QStringLiteral("SeverSet/Encrypt");
constexpr int kDefaultEncrypt = 1;
constexpr std::size_t kServerAddressBytes = 64;
constexpr std::size_t kAccountInfoBytes = KOSTRA_APP_INFO_SIZE;
constexpr unsigned long kLanguageCommand = 164;
constexpr int kDeviceChannel = -1;
constexpr int kLanguageWaitMs = 15000;
constexpr int kSubConnectionType = 1;

// The P2P server as the SDK takes it: at most 63 bytes and a terminator, a
// host name replaced by its address when it resolves.
void setP2PServer(const QString& configured)
{
    qCDebug(lcDevice) << "Init P2P Address " << configured;
    std::array<char, kServerAddressBytes> buffer{};
    QByteArray text = configured.toLocal8Bit().left(kServerAddressBytes - 1);
    if (!tarn::connection::isDottedIPv4(text)) {
        if (auto resolved = tarn::connection::dottedAddress(text))
            text = resolved->left(kServerAddressBytes - 1);
    }
    std::memcpy(buffer.data(), text.constData(), static_cast<std::size_t>(text.size()));
    qCDebug(lcDevice) << "Domain P2P Address Convert" << buffer.data();
    KOSTRA_UserData(KOSTRA_USERDATA_P2P_SERVER, buffer.data(), 0);
}

} // namespace

CVeskConnect* CVeskConnect::Instance()
{
    return g_connection.get([] {
        qCDebug(lcDevice) << "VeskConnect::Instance() Create";
        return new CVeskConnect;
    });
}

void CVeskConnect::UnInstace() { g_connection.reset(); }

CVeskConnect::CVeskConnect()
{
    m_started = InitQuendo();
    if (m_started)
        m_parser = ORBEL_Create(0);
}

CVeskConnect::~CVeskConnect()
{
    // The record-query ring calls into the SDK: its threads end first. The
    // queries themselves are the picture receiver's user, so they are freed
    // only once the SDK can deliver no late picture.
    if (m_records)
        m_records->waitForRing();
    qCDebug(lcDevice) << "CVeskConnect:: KOSTRA_Cleanup  before";
    // Logs every device out and joins the SDK's threads: no trampoline runs
    // once it has returned.
    KOSTRA_Cleanup();
    qCDebug(lcDevice) << "CVeskConnect:: KOSTRA_Cleanup  after";
    m_records.reset();
    if (m_parser)
        ORBEL_Destroy(m_parser);
}

bool CVeskConnect::InitQuendo()
{
    // The SDK takes every other call only after it has started.
    const bool started = KOSTRA_Init(&CVeskConnect::disconnectTrampoline, this) != 0;
    qCDebug(lcDevice) << "KOSTRA_Init" << (started ? "true" : "false");
    QSettings settings(tarn::applicationConfigPath(), QSettings::IniFormat);
    const QString server = settings.value(kServerAddressKey).toString();
    if (!server.isEmpty())
        setP2PServer(server);
    if (settings.value(kSkipP2PKey, false).toBool())
        KOSTRA_SkipP2P(1);
    KOSTRA_Encrypt(settings.value(kEncryptKey, kDefaultEncrypt).toInt() != 0 ? 1 : 0);

    std::array<char, kAccountInfoBytes> account{};
    CDataCenter::Instance()->GetAccountInfo(account.data());
    qCDebug(lcDevice) << " KOSTRA_InitAppInfo Err=" << KOSTRA_InitAppInfo(account.data());

    KOSTRA_SetDVRMessCallBack(&CVeskConnect::messageTrampoline, this);
    KOSTRA_SetSubDisconnectCallBack(&CVeskConnect::subDisconnectTrampoline, this);
    return started;
}

void CVeskConnect::RegisterAllCallback(CALLBACK_TYPE kind, void* function, void* user)
{
    std::lock_guard lock(m_callbackMutex);
    switch (kind) {
    case CALLBACK_ALARM_MESSAGE:
        m_alarm = {reinterpret_cast<AlarmMessageCallback>(function), user};
        break;
    case CALLBACK_DEVICE_DISCONNECT:
        m_disconnect = {reinterpret_cast<DisconnectCallback>(function), user};
        break;
    case CALLBACK_SUB_DISCONNECT:
        m_subDisconnect = {reinterpret_cast<SubDisconnectCallback>(function), user};
        break;
    }
}

int CVeskConnect::RegisterCallbackFuncAlarmInfo(AlarmMessageCallback function, void* user)
{
    RegisterAllCallback(CALLBACK_ALARM_MESSAGE, reinterpret_cast<void*>(function), user);
    return 1;
}

int CVeskConnect::RegisterCallbackFuncDisDevc(DisconnectCallback function, void* user)
{
    RegisterAllCallback(CALLBACK_DEVICE_DISCONNECT, reinterpret_cast<void*>(function), user);
    return 1;
}

int CVeskConnect::RegistrCallbackFuncSubDisConnect(SubDisconnectCallback function, void* user)
{
    RegisterAllCallback(CALLBACK_SUB_DISCONNECT, reinterpret_cast<void*>(function), user);
    return 1;
}

int CVeskConnect::InitALARMcallback()
{
    return KOSTRA_SetDVRMessCallBack(&CVeskConnect::messageTrampoline, this);
}

// The trampolines call the registered function under the callback lock, so
// that once a new registration (a null one at shutdown) has returned, the
// old function no longer runs and its user may be freed.

void CVeskConnect::disconnectTrampoline(int64_t login, const char*, int, void* user)
{
    auto* self = static_cast<CVeskConnect*>(user);
    if (!self)
        return;
    // The SDK dropped the link's picture receiver: a search on it would
    // never end, and would refuse every later one.
    self->records().linkLost(login);
    std::lock_guard lock(self->m_callbackMutex);
    if (self->m_disconnect.function)
        self->m_disconnect.function(0, static_cast<long>(login), self->m_disconnect.user);
}

void CVeskConnect::subDisconnectTrampoline(int64_t login, int type, int64_t channel, void* user)
{
    auto* self = static_cast<CVeskConnect*>(user);
    if (!self || type != kSubConnectionType)
        return;
    std::lock_guard lock(self->m_callbackMutex);
    if (self->m_subDisconnect.function)
        self->m_subDisconnect.function(static_cast<long>(login), kSubConnectionType,
            static_cast<long>(channel), self->m_subDisconnect.user);
}

int CVeskConnect::messageTrampoline(
    int64_t login, char* buffer, unsigned long length, void* user, int type, void*)
{
    auto* self = static_cast<CVeskConnect*>(user);
    if (!self)
        return 1;
    const std::optional<long> code = alarmCodeOfMessage(type, buffer, length);
    if (!code)
        return 1;
    std::lock_guard lock(self->m_callbackMutex);
    if (self->m_alarm.function)
        self->m_alarm.function(static_cast<long>(login), *code, Tarn_Vendor_Own,
            reinterpret_cast<unsigned char*>(buffer), length, self->m_alarm.user);
    return 1;
}

void CVeskConnect::realDataTrampoline(
    int64_t realHandle, unsigned long dataType, unsigned char* data, unsigned long length, void* user)
{
    auto* self = static_cast<CVeskConnect*>(user);
    __Real_Func receiver;
    if (!self || self->FindRealFuncByHandle(static_cast<long>(realHandle), receiver) != 0)
        return;
    if (receiver.callback && receiver.user)
        receiver.callback(static_cast<long>(realHandle), dataType, data, length, receiver.user);
}

void CVeskConnect::p2pStateTrampoline(const char* serial, int state, void* user)
{
    auto* self = static_cast<CVeskConnect*>(user);
    if (!self)
        return;
    std::lock_guard lock(self->m_callbackMutex);
    if (self->m_p2pState.function)
        self->m_p2pState.function(serial, state, self->m_p2pState.user);
}

void CVeskConnect::setCurLanguage(const char* name)
{
    std::lock_guard lock(m_languageMutex);
    m_language = name ? QByteArray(name) : QByteArray();
}

void CVeskConnect::ChangeLanguage(long login)
{
    QByteArray name;
    {
        std::lock_guard lock(m_languageMutex);
        name = m_language;
    }
    const qint32 number = languageNumber(name);
    char bytes[sizeof number];
    std::memcpy(bytes, &number, sizeof number);
    const int result
        = KOSTRA_SetDevConfig(login, kLanguageCommand, kDeviceChannel, bytes, sizeof bytes, kLanguageWaitMs);
    qCDebug(lcDevice) << " ChangeLanguage nRet = " << result << "Language:" << name;
}
