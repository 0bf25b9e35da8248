/*
 * A device stream is joined here to the decode channel of a play window. The channel is opened and
 * previewed first, then the stream is started with the session itself as the callback's user
 * pointer, and its packets run straight into the channel. m_streamHandle is nonzero while a stream
 * is held, and m_decodeChannel names the channel the data thread feeds. Closing stops the stream
 * while its handle is still known, then closes the channel, and ResetInfo clears both members
 * last. OpenVideo finds its login through the device record, while OpenVideoByLogin is given one.
 */
#include "connection/RealPlaySession.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/WindowNumbers.h"
#include "Global/WriteLogThread.h"
#include "connection/ErrorParser.h"
#include "connection/SocketInterFace.h"
#include "connection/SystemInfoRecord.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QDateTime>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace {

constexpr int kSdkErrorLinkLost = -11206;
constexpr int kSdkErrorChannelBusy = -12002;
// What CloseVideo returns when DisconnectChannel gives 0 or less.
constexpr int kStopRefused = -100;

// Cameras of these vendors may have two sensors: their system information
// says so, and the sensor rates give the original rate of the picture.
constexpr int kTwoSensorVendors[] = {0, 8, 9, 10};
constexpr long kConfigSensorRates = 145;
constexpr long kConfigOk = 1;

// The parts of the sensor rates (configuration 145) this session reads.
struct SensorRateRecord {
    // The two char blocks only hold the place of fields not read here: 32 + 4 + 228 = 264 bytes.
    // The asserts below stop the build if the size or the rate's offset moves, since the record is
    // filled as a whole.
    char before[32];
    std::int32_t originalRate; // the picture's rate before the two sensors are joined
    char after[228];
};
static_assert(sizeof(SensorRateRecord) == 264);
static_assert(offsetof(SensorRateRecord, originalRate) == 32);

// The pause falls between looks, so five looks cost four pauses, about 20 ms, before the window
// counts as missing.
constexpr int kWindowLooks = 5;
constexpr auto kWindowLookPause = std::chrono::milliseconds(5);
constexpr auto kCloseWait = std::chrono::seconds(2);

// Shared by all sessions and atomic, so it can be installed or cleared while another thread loads
// it. Null means no live view is closed first.
std::atomic<CRealPlaySession::LiveWindowCloser> g_liveWindowCloser{nullptr};

// The device's type and vendor choose the connection object. Callers check for null before using
// it.
ISocketInterFace* connectionFor(const Tarn_DeviceInfo& device)
{
    return ISocketInterFace::CreateObject(
        static_cast<tagTarn_DeviceType>(device.DeviceType), static_cast<tagTarn_DeviceVendor>(device.Vendor));
}

void sendHost(tagTarn_MsgType type, int code, long p1, int p2, int p3)
{
    CGlobalAppData::Instance()->sendAppMessage(type, code, p1, p2, p3, nullptr, nullptr, 0);
}

// Marks the window as active, both when a stream is about to start and for each packet that
// arrives. Numbers that are no decode channel, and windows without a record, are passed over.
void stampWindow(int window)
{
    if (!tarn::wnd::isDecodeChannel(window))
        return;
    if (CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window))
        info->SetActiveTime();
}

} // namespace

CRealPlaySession::CRealPlaySession(long deviceId, int channel, int windowNumber)
    : m_deviceId(deviceId)
    , m_channel(channel)
    , m_windowNumber(windowNumber)
{
    // An unknown device is no error here: the stream type keeps its default 0, and OpenVideo fails
    // later when it finds no record.
    if (const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId);
        device && device->LoginType == Tarn_LoginByCloudSerial)
        m_streamType = 1;
}

CRealPlaySession::~CRealPlaySession()
{
    // The callback holds a bare pointer to this session, so a running stream must be stopped
    // before the object goes.
    if (m_streamHandle != 0)
        CloseVideo(nullptr, nullptr, 0);
}

CDecodeChannel* CRealPlaySession::decodeChannel() const
{
    // The number is loaded once, so the test and the lookup use the same value even if it changes
    // in between. -1 stands for no channel.
    const int number = m_decodeChannel.load();
    return number < 0 ? nullptr : CDecodeManager::Instance()->GetDecodeChannel(number);
}

// Gives a handle below 1 when the extra login fails, or 0 without a connection object; OpenVideo
// passes that on to the stream start.
long CRealPlaySession::loginHandleFor(const Tarn_DeviceInfo& device, int windowNumber)
{
    // Window classes 1 and 2 stream on an auxiliary login of their own.
    const int slot = tarn::wnd::subLogin(windowNumber) - 1;
    if (slot < 0)
        return static_cast<long>(device.LoginID);
    // An extra login already in the record is shared by later streams of the same class.
    if (device.SubLoginID[slot] > 0)
        return static_cast<long>(device.SubLoginID[slot]);
    ISocketInterFace* socket = connectionFor(device);
    if (socket == nullptr)
        return 0;
    Tarn_DeviceInfo filled = Tarn_NewDeviceInfo();
    // The login runs on a copy of the device record and outside ChangeDevcInfo, so the record may
    // have changed by the time it returns.
    const long made = socket->ConnectDevice(device, &filled);
    if (made < 1)
        return made;
    // Another window may have made the further login meanwhile: the record
    // keeps the first, and this one is logged out again.
    std::int64_t kept = made;
    // The slot is tested again on the stored record, because `device` is only a copy taken
    // earlier. If this login made 12 and the slot already holds 9, kept becomes 9 and 12 is logged
    // out below; otherwise 12 is stored and returned.
    CDataCenter::Instance()->ChangeDevcInfo(static_cast<long>(device.ID), [&](Tarn_DeviceInfo& stored) {
        if (stored.SubLoginID[slot] > 0)
            kept = stored.SubLoginID[slot];
        else
            stored.SubLoginID[slot] = made;
    });
    if (kept != made)
        socket->DisconnectDevice(made);
    return static_cast<long>(kept);
}

bool CRealPlaySession::OpenVideo(void* hwnd, int windowNumber)
{
    m_windowNumber = windowNumber;
    // Must be set before decodeChannel() is called below and before the stream starts, since the
    // data callback finds its channel by this number.
    m_decodeChannel.store(windowNumber);
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(m_deviceId);
    if (!device)
        return false;
    ISocketInterFace* socket = connectionFor(*device);
    CDecodeChannel* channel = decodeChannel();
    if (socket == nullptr || channel == nullptr)
        return false;

    // The channel gets its receiver and is open and previewing before the stream is asked for, so
    // the first packets already have somewhere to go.
    channel->AddHWnd(hwnd);
    channel->SetPlayTimerType(m_playTimerType);
    const bool opened = channel->Open(0, device->Vendor, true);
    qCDebug(lcDevice) << "pChannel->open() result = " << opened;
    if (!opened)
        return false;
    const bool previewing = channel->StartPreview(0);
    qCDebug(lcDevice) << "pChannel->StartPreview() result = " << previewing;
    CWriteLogThread::Instance()->AddErrorLog(
        QStringLiteral("pChannel->StartPreview() result = %1").arg(previewing ? 1 : 0));
    if (!previewing)
        return false;

    m_loginHandle = loginHandleFor(*device, windowNumber);
    if (m_streamHandle != 0) {
        socket->DisconnectChannel(m_streamHandle, m_loginHandle, m_channel, 0);
        // A stopped stream is gone whatever the next start gives: keeping its
        // handle would let a failed reopen pass for a running one.
        m_streamHandle = 0;
    }
    // The fluency level is set again at each start from the value held for the whole program.
    channel->SetAdjustFluency(0, CDataCenter::Instance()->fluencyLevel());
    stampWindow(windowNumber);

    qCDebug(lcDevice) << "RealPlaySession pSocket->ConnectChanel() before WndNo " << windowNumber;
    int sdkError = 0;
    // Packets may arrive before this call returns. The callback does not look at m_streamHandle,
    // so they are fed all the same.
    const long handle = socket->ConnectChanel(
        m_loginHandle, m_channel, m_streamType, hwnd, &sdkError, &CRealPlaySession::RealDataCallBack, this);
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss"));
    qCDebug(lcDevice) << "RealPlaySession pSocket->ConnectChanel() result = " << handle
                      << "channel= " << m_channel << "wndNo = " << windowNumber << "time" << now;
    CWriteLogThread::Instance()->AddErrorLog(QStringLiteral(
        "RealPlaySession pSocket->ConnectChanel() result = %1 nchannel= %2 nWndNo = %3 time = %4")
                                                 .arg(handle)
                                                 .arg(m_channel)
                                                 .arg(windowNumber)
                                                 .arg(now));
    // Valid handles start at 1. m_streamHandle is 0 at this point and stays so, which marks the
    // session as not streaming.
    if (handle < 1) {
        reportStartFailure(*channel, hwnd, sdkError);
        return false;
    }
    m_streamHandle = handle;
    // Only a cloud serial login has a connection kind to ask for; other logins set 0, so the
    // channel does not keep the kind of an earlier stream.
    const long connectKind
        = device->LoginType == Tarn_LoginByCloudSerial ? socket->GetConnectType(m_deviceId, handle, 0) : 0;
    channel->SetP2PConnectType(static_cast<int>(connectKind));
    // twoSensorFlag runs before the message goes out, so the channel has its original rate by the
    // time the host hears of the start.
    sendHost(TARN_MSG_WINDOW, TARN_WINDOW_STREAM_STARTED, m_deviceId,
        twoSensorFlag(*device, *socket, *channel) ? 1 : 0, windowNumber);
    return true;
}

void CRealPlaySession::reportStartFailure(CDecodeChannel& channel, void* hwnd, int sdkError)
{
    // A lost link gives two messages: this one for the device, then the refusal of the window in
    // the else branch below.
    if (sdkError == kSdkErrorLinkLost)
        sendHost(TARN_MSG_DEVICE, TARN_DEVICE_LINK_LOST, m_deviceId, 0, 0);
    if (sdkError == kSdkErrorChannelBusy) {
        sendHost(TARN_MSG_WINDOW, TARN_WINDOW_CHANNEL_BUSY, m_deviceId, m_channel, m_windowNumber);
    } else {
        auto code = static_cast<int>(CErrorParser::ParseError(sdkError, Tarn_Vendor_Own));
        // A parsed code of 1 goes to the host as 0; other codes pass unchanged.
        if (code == 1)
            code = 0;
        sendHost(TARN_MSG_WINDOW, TARN_WINDOW_STREAM_REFUSED, m_deviceId, m_channel, code);
    }
    // Undoes the open in the order closeChannel uses, but keeps the parser and leaves out
    // ResetInfo, so the stream type and timer setting remain for another attempt.
    channel.RegionEnlarge(hwnd, {}, {}, 0, 0, false, m_streamHandle);
    channel.StopPreview(0, true);
    channel.Close(0);
}

// Needs m_loginHandle, so it can run only after OpenVideo has logged in. A failed request is not
// reported; the answer then rests on the device record alone.
bool CRealPlaySession::twoSensorFlag(
    const Tarn_DeviceInfo& device, ISocketInterFace& socket, CDecodeChannel& channel) const
{
    bool twoSensors = false;
    if (device.DeviceType == Tarn_DeviceCamera
        && std::find(std::begin(kTwoSensorVendors), std::end(kTwoSensorVendors), device.Vendor)
            != std::end(kTwoSensorVendors)) {
        SystemInfoRecord info{};
        // The rates are asked for only when the system information marks two sensors, which spares
        // other cameras the second request.
        if (readSystemInfo(socket, m_loginHandle, info) == kConfigOk && info.twoSensorMark != 0) {
            SensorRateRecord rates{};
            if (readDeviceConfig(socket, m_loginHandle, kConfigSensorRates, 0, rates) == kConfigOk) {
                // The rate is handed on even when it is 0, but only a nonzero rate counts as a
                // sign of two sensors.
                channel.SetOrgRate(rates.originalRate);
                twoSensors = rates.originalRate != 0;
            }
        }
    }
    // The record's mark decides when the device says so itself.
    return twoSensors || device.SupportGunBallTwoSensorCamera != 0;
}

// Replaces the closer for all sessions; null removes it.
void CRealPlaySession::SetLiveWindowCloser(LiveWindowCloser closer) { g_liveWindowCloser = closer; }

bool CRealPlaySession::OpenVideoByLogin(int windowNumber, int channel, long loginHandle, int streamType)
{
    // Stored before the window is looked for, so the number stays set even when this open fails.
    m_decodeChannel.store(windowNumber);
    CPlayWndInfo* window = nullptr;
    // The host may still be creating the window.
    for (int look = 0; look < kWindowLooks && window == nullptr; ++look) {
        if (look > 0)
            std::this_thread::sleep_for(kWindowLookPause);
        window = CGlobalAppData::Instance()->GetPlayWndInfo(windowNumber);
    }
    if (window == nullptr)
        return false;
    void* hwnd = window->GetHWND();
    ISocketInterFace* socket = ISocketInterFace::CreateObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
    CDecodeChannel* decoder = decodeChannel();
    if (window->GetPlayType() == EnumPlayType::Live)
        if (const LiveWindowCloser closer = g_liveWindowCloser.load()) {
            // The closer may return before the channel is closed, hence the wait below.
            closer(windowNumber);
            // The live-view module closes the channel on its thread; a stream
            // opened before that would be closed with it.
            const auto until = std::chrono::steady_clock::now() + kCloseWait;
            // The wait ends as soon as the channel is closed. After 2 s the open goes on
            // regardless. A steady clock keeps the limit right when the system time is changed.
            while (decoder && decoder->IsOpen() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(kWindowLookPause);
        }
    if (socket == nullptr || decoder == nullptr)
        return false;
    decoder->AddHWnd(hwnd);
    decoder->SetPlayTimerType(m_playTimerType);
    const bool opened = decoder->Open(0, Tarn_Vendor_Own, true);
    qCDebug(lcDevice) << "pChannel->open() result = " << opened;
    // StartPreview is skipped when the open failed, so the single test below covers both failures.
    const bool previewing = opened && decoder->StartPreview(0);
    qCDebug(lcDevice) << "pChannel->StartPreview() result = " << previewing;
    if (!previewing)
        return false;
    // The earlier stream is stopped on the login handle and channel given to this call, and its
    // handle is cleared so that a failed start leaves none behind.
    if (m_streamHandle != 0) {
        socket->DisconnectChannel(m_streamHandle, loginHandle, channel, 0);
        m_streamHandle = 0;
    }
    decoder->SetAdjustFluency(0, CDataCenter::Instance()->fluencyLevel());
    int sdkError = 0;
    const long handle = socket->ConnectChanel(
        loginHandle, channel, streamType, hwnd, &sdkError, &CRealPlaySession::RealDataCallBack, this);
    qCDebug(lcDevice) << "pSocket->ConnectChanel() result = " << handle;
    if (handle < 1) {
        decoder->RegionEnlarge(hwnd, {}, {}, 0, 0, false, m_streamHandle);
        decoder->StopPreview(0, true);
        decoder->Close(0);
        return false;
    }
    // Handle, login and channel are taken over only once the stream runs; CloseVideoByWnd later
    // stops the stream with this m_channel.
    m_streamHandle = handle;
    m_directLoginHandle = loginHandle;
    m_channel = channel;
    return true;
}

bool CRealPlaySession::CloseVideoByWnd(long loginHandle, int windowNumber)
{
    // The window given here decides which channel is closed, whatever number the session held
    // before.
    m_decodeChannel.store(windowNumber);
    const CPlayWndInfo* window = CGlobalAppData::Instance()->GetPlayWndInfo(windowNumber);
    // A window that is already gone gives a null receiver, and its channel is still closed.
    void* hwnd = window ? window->GetHWND() : nullptr;
    ISocketInterFace* socket = ISocketInterFace::CreateObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
    // The stop must come before closeChannel, which clears m_streamHandle. Without a connection
    // object nothing counts as refused.
    const bool refused
        = socket != nullptr && socket->DisconnectChannel(m_streamHandle, loginHandle, m_channel, 0) < 1;
    qCDebug(lcDevice) << "CRealPlaySession   DisconnectChannel lDeiID" << m_deviceId << " nChannel"
                      << m_channel << "  nWndNo" << windowNumber;
    if (CDecodeChannel* channel = decodeChannel())
        closeChannel(*channel, hwnd);
    return refused;
}

int CRealPlaySession::CloseVideo(void* hwnd, void* /*unused*/, int flag)
{
    qCDebug(lcDevice) << "CRealPlaySession   DisconnectChannel lDeiID" << m_deviceId << " nChannel"
                      << m_channel << "  nWndNo" << m_windowNumber << "  lLoginHandle" << m_loginHandle;
    int result = 0;
    // When the device record is gone there is no connection to stop the stream on: the result
    // stays 0 and the channel is still closed.
    if (const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(m_deviceId)) {
        if (ISocketInterFace* socket = connectionFor(*device);
            socket && socket->DisconnectChannel(m_streamHandle, m_loginHandle, m_channel, flag) <= 0)
            result = kStopRefused;
    }
    if (CDecodeChannel* channel = decodeChannel())
        closeChannel(*channel, hwnd);
    return result;
}

// Sends no stop to the device: callers do that first. ResetInfo comes last because RegionEnlarge
// still needs the stream handle.
void CRealPlaySession::closeChannel(CDecodeChannel& channel, void* hwnd)
{
    channel.RegionEnlarge(hwnd, {}, {}, 0, 0, false, m_streamHandle);
    channel.StopPreview(0, true);
    channel.Close(0);
    channel.DestroyParser(0);
    ResetInfo();
}

// The login handles, device, channel and window number stay. The play timer setting falls back to
// off, so it must be set again before the next open if it is wanted.
void CRealPlaySession::ResetInfo()
{
    m_streamHandle = 0;
    m_streamType = 0;
    m_playTimerType = false;
    // From here on the data callback finds no channel and drops late packets.
    m_decodeChannel.store(-1);
}

void CRealPlaySession::AddHWnd(void* hwnd)
{
    // The channel is open exactly while this session streams into it.
    CDecodeChannel* channel = decodeChannel();
    // A receiver given while no stream runs is not remembered; the next open brings its own.
    if (channel != nullptr && m_streamHandle != 0)
        channel->AddHWnd(hwnd);
}

// The connection takes a plain function, so the session travels as `user` and is turned back into
// an object here.
void CRealPlaySession::RealDataCallBack(
    long handle, unsigned long dataType, unsigned char* data, unsigned long length, void* user)
{
    if (user != nullptr)
        static_cast<CRealPlaySession*>(user)->OnRealDataCallback(handle, dataType, data, length);
}

void CRealPlaySession::OnRealDataCallback(
    long /*handle*/, unsigned long dataType, unsigned char* data, unsigned long length)
{
    // One load serves the whole packet, so the stamp, the feed and the reported window agree even
    // if the session moves to another window meanwhile.
    const int number = m_decodeChannel.load();
    CDecodeChannel* channel = number < 0 ? nullptr : CDecodeManager::Instance()->GetDecodeChannel(number);
    if (channel == nullptr)
        return;
    stampWindow(number);
    // The packet goes in before the size is asked for, so a size it changes can be reported with
    // it.
    channel->InputData(0, data, length, static_cast<int>(dataType), 0, 0, 0);
    int width = 0;
    int height = 0;
    // A window the stream has moved to hears the size even when it is unchanged.
    if (channel->GetVideoSize(0, &width, &height)
        && (width != m_lastWidth || height != m_lastHeight || number != m_lastWindow)) {
        // Remembered before the message is queued, so an unchanged size is reported once per
        // window: 1920 x 1080 in window 3 is sent once, and again only when the stream moves to
        // window 5.
        m_lastWindow = number;
        m_lastWidth = width;
        m_lastHeight = height;
        // This thread carries the frames of every device: it must not wait
        // for the host's callback.
        CGlobalAppData::Instance()->queueAppMessage(
            TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE, number, width, height);
    }
}
