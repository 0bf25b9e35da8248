// Logging into a device: the SDK call chosen by the login type, the checks
// of what the device reported, and what goes back into the caller's record.

#include "Global/AppConfig.h"
#include "Global/Log.h"
#include "JsonRead.h"
#include "api/TarnErrors.h"
#include "connection/DeviceAbilities.h"
#include "connection/ErrorParser.h"
#include "connection/HostAddress.h"
#include "connection/RecordQueries.h"
#include "connection/VeskConnect.h"

#include "kostra.h"

#include <QStringList>

#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

using tarn::connection::write_log;

namespace {

constexpr int kCloudConnectWaitMs = 10000;
constexpr int kConnectWaitMs = 5000;
constexpr int kConnectTries = 2;
constexpr int kAlarmCloudTries = 1;
constexpr int kRequestWordVendor10 = 1000;
constexpr int kRequestWordVendor9 = 1004;
constexpr std::int32_t kAlarmOnlyMark = KOSTRA_LOGIN_ALARM_ONLY;
constexpr const char* kTokenUser = "Token";
constexpr int kTokenLength = 44;
constexpr int kCloudNotBound = -11609; // a cloud login that the device's account does not list
constexpr int kMinChannels = 1;
constexpr int kMaxChannels = 128;
constexpr std::size_t kTextBytes = 64;
// The part of the device record's status block a login writes: the
// firmware version the device reported, terminated within its field.
struct StatusBlockLayout {
    unsigned char before[168];
    char firmware[kTextBytes];
};
static_assert(sizeof(StatusBlockLayout) == kTarnDeviceStatusBlockSize);
static_assert(offsetof(StatusBlockLayout, firmware) == 168);
constexpr long kRefusedUserError = -11314;

constexpr int kAbilityCommand = 1360;
constexpr int kAbilityBytes = 65536;
constexpr int kAbilityWaitMs = 10000;
constexpr int kChannelAbilityWaitMs = 3000;
constexpr int kDeviceChannel = -1;
constexpr int kJsonOk = 100;
constexpr const char* kIpcTalkAbility = "ChannelSystemFunction@SupportIPCTalk";

template <std::size_t N> QByteArray field(const char (&text)[N])
{
    return QByteArray(text, static_cast<int>(strnlen(text, N)));
}

template <std::size_t N, std::size_t M> void copyText(char (&to)[N], const char (&from)[M])
{
    static_assert(N >= kTextBytes && M >= kTextBytes);
    const std::size_t length = strnlen(from, std::min(M, kTextBytes - 1));
    std::memset(to, 0, N);
    std::memcpy(to, from, length);
}

bool isRefusedUser(const char* user)
{
    const QStringList refused
        = tarn::appSetting(tarn::AppSetting::RefusedDeviceUsers).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return refused.contains(QString::fromLocal8Bit(user));
}

int requestWordOf(int vendor)
{
    if (vendor == Tarn_Vendor_Own10)
        return kRequestWordVendor10;
    if (vendor == Tarn_Vendor_Own9)
        return kRequestWordVendor9;
    return 0;
}

QString endpoint(const QByteArray& address, int port)
{
    return QStringLiteral("ip=%1,port=%2").arg(QString::fromLatin1(address)).arg(port);
}

// A failed login as a client error: the SDK's error translated, and never a
// success for an error the SDK left at 0.
long loginFailure(const QByteArray& address, int port, int error, const KOSTRA_DEVICEINFO& reply)
{
    const QString line = QStringLiteral("%1,error=%2, login failed").arg(endpoint(address, port)).arg(error);
    write_log(line);
    qCDebug(lcDevice) << "----->>>" << line << "CloudErrorCode" << field(reply.sCloudError);
    return static_cast<long>(CErrorParser::ParseFailure(error));
}

void writeCounts(const KOSTRA_DEVICEINFO& reply, Tarn_DeviceInfo& out)
{
    out.LastError = TARN_CLIENT_OK;
    out.DeviceType = reply.nDeviceType;
    out.AnalogChan = reply.nAnalogChannels;
    out.DigitalChan = reply.nDigitalChannels;
    out.AlarmChan = reply.nAlarmInPorts;
    out.ExtraChan = reply.nAlarmOutPorts;
}

void writeLoginSuccess(long handle, const QByteArray& address, int port, const KOSTRA_DEVICEINFO& reply)
{
    qCDebug(lcDevice) << "login id = " << handle;
    write_log(QStringLiteral("%1, login succeed,device type = %2")
                  .arg(endpoint(address, port))
                  .arg(reply.nDeviceType));
}

void writeCloudSerial(
    const Tarn_DeviceInfo& device, int socketMode, const KOSTRA_DEVICEINFO& reply, Tarn_DeviceInfo& out)
{
    if (socketMode == KOSTRA_SOCKET_CLOUD_ALT)
        copyText(out.CloudID, device.CloudID);
    else if (reply.sSerialNumber[0] != '\0')
        copyText(out.CloudID, reply.sSerialNumber);
}

// What a login attempt sends, chosen by the login type.
struct LoginCall {
    QByteArray address; // dotted address or cloud serial
    int port = 0;
    QByteArray user;
    QByteArray password;
    int socketMode = KOSTRA_SOCKET_TCP;
};

// The SDK login of the device's login type; `call` ends up as what was sent.
// No value when no login could be tried: an address that is not one.
std::optional<int64_t> sdkLogin(
    const Tarn_DeviceInfo& device, LoginCall& call, KOSTRA_DEVICEINFO& reply, int& error)
{
    switch (device.LoginType) {
    case Tarn_LoginByIPv6Address:
        write_log(QStringLiteral("before login, %1").arg(endpoint(call.address, call.port)));
        return KOSTRA_Login(call.address.constData(), call.port, call.user.constData(),
            call.password.constData(), &reply, &error, call.socketMode);
    case Tarn_LoginByUuid:
        call.address = field(device.CloudID);
        call.port = 0;
        call.socketMode = KOSTRA_SOCKET_CLOUD_ALT;
        return KOSTRA_Login(call.address.constData(), call.port, call.user.constData(),
            call.password.constData(), &reply, &error, call.socketMode);
    case Tarn_LoginByCloudSerial: {
        write_log(QStringLiteral("-->login type = cloud sn \r\n"));
        call.address = field(device.CloudID);
        call.port = 0;
        call.socketMode = KOSTRA_SOCKET_CLOUD;
        int kind = device.AlarmInputChan == kAlarmOnlyMark ? KOSTRA_LOGIN_ALARM_ONLY : KOSTRA_LOGIN_NORMAL;
        if (call.user == kTokenUser && call.password.size() == kTokenLength) {
            // The token stands in for the user name and no password is sent.
            call.user = call.password;
            call.password.clear();
            kind = KOSTRA_LOGIN_TOKEN;
        }
        return KOSTRA_LoginEx_V2(call.address.constData(), call.port, call.user.constData(),
            call.password.constData(), &reply, kind, &error, call.socketMode);
    }
    default: {
        write_log(QStringLiteral("-->login type = ip login \r\n"));
        const std::optional<QByteArray> dotted = tarn::connection::dottedAddress(call.address);
        if (!dotted)
            return std::nullopt;
        call.address = *dotted;
        write_log(QStringLiteral("before login, %1").arg(endpoint(call.address, call.port)));
        if (device.AlarmInputChan == kAlarmOnlyMark)
            return KOSTRA_LoginEx(call.address.constData(), call.port, call.user.constData(),
                call.password.constData(), &reply, KOSTRA_LOGIN_ALARM_ONLY, &error);
        return KOSTRA_Login(call.address.constData(), call.port, call.user.constData(),
            call.password.constData(), &reply, &error, call.socketMode);
    }
    }
}

// The model and the firmware version the device reported, and its cloud serial.
void writeReplyTexts(
    const Tarn_DeviceInfo& device, int socketMode, const KOSTRA_DEVICEINFO& reply, Tarn_DeviceInfo& out)
{
    writeCloudSerial(device, socketMode, reply, out);
    if (reply.sProductModel[0] != '\0')
        copyText(out.LoginReply, reply.sProductModel);
    if (out.StatusBlock && reply.sSoftwareVersion[0] != '\0') {
        unsigned char* firmware = out.StatusBlock + offsetof(StatusBlockLayout, firmware);
        const std::size_t length = strnlen(reply.sSoftwareVersion, sizeof(StatusBlockLayout::firmware) - 1);
        std::memset(firmware, 0, sizeof(StatusBlockLayout::firmware));
        std::memcpy(firmware, reply.sSoftwareVersion, length);
    }
}

} // namespace

long CVeskConnect::ConnectDevice(Tarn_DeviceInfo device, Tarn_DeviceInfo* out)
{
    if (out == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    device.UserName[sizeof device.UserName - 1] = '\0';
    if (isRefusedUser(device.UserName)) {
        out->LastError = static_cast<int>(CErrorParser::ParseError(kRefusedUserError, Tarn_Vendor_Own));
        return out->LastError;
    }
    const bool cloud = device.LoginType == Tarn_LoginByCloudSerial;
    KOSTRA_SetConnectTime(cloud ? kCloudConnectWaitMs : kConnectWaitMs, kConnectTries);
    KOSTRA_DEVICEINFO reply{};
    reply.nRequestWord = requestWordOf(device.Vendor);

    LoginCall call{field(device.Address), static_cast<quint16>(device.Port), field(device.UserName),
        field(device.Password), device.SocketKind};
    int error = 0;
    const std::optional<int64_t> handle = sdkLogin(device, call, reply, error);
    if (!handle) {
        // No login was tried: the result must not read as an earlier one.
        out->LastError = TARN_CLIENT_ERROR_NOT_LOGIN;
        return out->LastError;
    }
    out->SocketKind = call.socketMode;

    if (*handle < 1) {
        out->LastError = static_cast<int>(loginFailure(call.address, call.port, error, reply));
        return out->LastError;
    }
    const long login = static_cast<long>(*handle);
    out->LoginFlag = (cloud && KOSTRA_GetLastError() == kCloudNotBound) ? 0 : 1;
    writeLoginSuccess(login, call.address, call.port, reply);
    writeCounts(reply, *out);

    const long channels = static_cast<long>(reply.nAnalogChannels) + reply.nDigitalChannels;
    if (channels < kMinChannels || channels > kMaxChannels) {
        qCDebug(lcDevice) << "DeviceInfo Error byChan " << reply.nAnalogChannels << " DigChan "
                          << reply.nDigitalChannels;
        out->AnalogChan = 0;
        out->DigitalChan = 0;
        DisconnectDevice(login);
        out->LastError = TARN_CLIENT_ERROR_NOT_SUPPORT;
        return out->LastError;
    }
    if (!DealWithFunction(login, out)) {
        DisconnectDevice(login);
        out->LastError = TARN_CLIENT_ERROR_NOT_SUPPORT;
        return out->LastError;
    }
    ChangeLanguage(login);

    writeReplyTexts(device, call.socketMode, reply, *out);
    return login;
}

long CVeskConnect::AlarmCloudConnectDevice(Tarn_DeviceInfo device, Tarn_DeviceInfo* out)
{
    if (out == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    KOSTRA_SetConnectTime(kCloudConnectWaitMs, kAlarmCloudTries);
    KOSTRA_DEVICEINFO reply{};
    const QByteArray serial = field(device.CloudID);
    if (device.LoginType != Tarn_LoginByCloudSerial) {
        // Nothing was tried, so nothing may read as a handle.
        out->LastError = static_cast<int>(loginFailure(serial, 0, 0, reply));
        return out->LastError;
    }
    write_log(QStringLiteral("-->login type = cloud sn \r\n"));
    int error = 0;
    const int64_t handle = KOSTRA_Login(serial.constData(), 0, field(device.UserName).constData(),
        field(device.Password).constData(), &reply, &error, KOSTRA_SOCKET_CLOUD);
    out->SocketKind = KOSTRA_SOCKET_CLOUD;
    if (handle < 1) {
        out->LastError = static_cast<int>(loginFailure(serial, 0, error, reply));
        return out->LastError;
    }
    writeLoginSuccess(static_cast<long>(handle), serial, 0, reply);
    writeCounts(reply, *out);
    writeCloudSerial(device, KOSTRA_SOCKET_CLOUD, reply, *out);
    copyText(out->LoginReply, reply.sProductModel);
    return static_cast<long>(handle);
}

int CVeskConnect::DisconnectDevice(long login)
{
    bool out = false;
    {
        std::lock_guard lock(m_loginMutex);
        out = KOSTRA_Logout(login) != 0;
    }
    // No picture comes on a link that is logged out: a search on it ends
    // (outside the lock, since its end reaches the host).
    records().linkLost(login);
    return out ? 1 : 0;
}

bool CVeskConnect::DealWithFunction(long login, Tarn_DeviceInfo* out)
{
    std::vector<char> text(kAbilityBytes, '\0');
    int returned = 0;
    const int result = KOSTRA_GetDevConfig_JsonV2(login, "SystemFunction", kAbilityCommand, kDeviceChannel,
        text.data(), kAbilityBytes, &returned, kAbilityWaitMs);
    qCDebug(lcDevice) << "DealWithFunction nRet " << result << " \r\nFunction:"
                      << QByteArray(text.data(), static_cast<int>(strnlen(text.data(), text.size())));
    Json::Value document;
    if (result != 1 || !parseDeviceJson(text.data(), text.size(), document) || !document.isObject())
        return false;
    if (tarn::json::intMember(document, "Ret") != kJsonOk || out == nullptr)
        return true;
    if (!applySystemFunction(document, *out))
        return true;

    std::fill(text.begin(), text.end(), '\0');
    Json::Value channels;
    if (KOSTRA_GetChannelAbility_Json(login, kIpcTalkAbility, kDeviceChannel, text.data(), kAbilityBytes,
            &returned, kChannelAbilityWaitMs)
            == 1
        && parseDeviceJson(text.data(), text.size(), channels))
        applyChannelTalk(channels, *out);
    else
        applyChannelTalk(Json::Value(), *out);
    return true;
}
