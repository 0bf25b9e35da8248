#include "decode/DecodeSoftChannel.h"

#include "Global/Log.h"
#include "Global/TickCount.h"
#include "Global/WindowNumbers.h"

#include "OrbelParser.h"
#include "Talvo.h"

using tarn::decode::VendorSet;

namespace {

constexpr unsigned long kLiveSourceBytes = 2048000;
constexpr unsigned long kDisplayPictures = 8;
constexpr int kDefaultDrawWidth = 1920;
constexpr int kDefaultDrawHeight = 1080;
constexpr long kLastLivePort = tarn::wnd::kLiveCount - 1;
constexpr long kLastPlaybackPort = tarn::wnd::kLiveClass1First - 1;

} // namespace

CDecodeSoftChannel::CDecodeSoftChannel(int port)
    : CDecodeChannel(port)
    , m_drawWidth(kDefaultDrawWidth)
    , m_drawHeight(kDefaultDrawHeight)
{
}

CDecodeSoftChannel::~CDecodeSoftChannel()
{
    // The player would otherwise call back into a channel that is gone; the
    // stop returns once no callback of the port runs.
    if (m_bOpened && m_nVendor != Tarn_Vendor_Other) {
        TALVO_Stop(port());
        TALVO_SetDisplayCallBack(port(), nullptr, nullptr);
        TALVO_RigisterDrawFun(port(), nullptr, nullptr);
        if (!TALVO_CloseStream(port()))
            TALVO_CloseFile(port());
    }
    detachHost();
    replaceParser(false);
    qCDebug(lcMedia) << "~CDecodeSoftChannel() SAFE_DELETE(m_pRealData)";
}

bool CDecodeSoftChannel::inSet(VendorSet set) const { return tarn::decode::inVendorSet(set, m_nVendor); }

void CDecodeSoftChannel::replaceParser(bool create)
{
    std::lock_guard lock(m_parserMutex);
    ORBEL_Destroy(m_hParser);
    m_hParser = create ? ORBEL_Create(0) : nullptr;
    m_nEncodeType = -1;
}

bool CDecodeSoftChannel::SetDevtype(tagTarn_DeviceVendor vendor)
{
    m_nVendor = vendor;
    return true;
}

bool CDecodeSoftChannel::SetP2PConnectType(int type)
{
    m_nP2PConnectType = type;
    return true;
}

bool CDecodeSoftChannel::SetPlayTimerType(int type)
{
    return TALVO_SetTimerType(port(), type == 1 ? 2 : 1) != 0;
}

bool CDecodeSoftChannel::Open(int, int vendor, bool realTime)
{
    m_nVendor = vendor;
    if (m_bOpened)
        return true;
    if (vendor == Tarn_Vendor_Other) {
        m_bOpened = true;
        return true;
    }
    if (!inSet(VendorSet::Open))
        return false;
    const bool modeSet
        = TALVO_SetStreamOpenMode(port(), realTime ? TALVO_STREAM_LIVE : TALVO_STREAM_PLAYBACK) != 0;
    qCDebug(lcMedia) << "TALVO_SetStreamOpenMode = " << (modeSet ? "true" : "false");
    if (!modeSet || !TALVO_OpenStream(port(), nullptr, 0, kLiveSourceBytes))
        return false;
    replaceParser(true);
    const bool displaySet = TALVO_SetDisplayCallBack(port(), Video_Data_Display_Callback, this) != 0;
    qCDebug(lcMedia) << "-------->open setDisplaycallback m_nPort = " << port();
    m_bOpened = displaySet;
    return displaySet;
}

bool CDecodeSoftChannel::Close(int)
{
    if (!m_bOpened)
        return true;
    bool closed = false;
    if (inSet(VendorSet::Open)) {
        closed = TALVO_CloseStream(port()) != 0;
        replaceParser(false);
    }
    m_nP2PConnectType = 0;
    m_bOpened = false;
    return closed;
}

bool CDecodeSoftChannel::OpenFile(int, int vendor, char* path)
{
    m_nP2PConnectType = 0;
    m_nVendor = vendor;
    if (!inSet(VendorSet::File) || !path)
        return false;
    TALVO_SetFileRefCallBack(port(), nullptr, this);
    TALVO_SetDisplayCallBack(port(), Video_Data_Display_Callback, this);
    m_bOpened = TALVO_OpenFile(port(), path) != 0;
    return m_bOpened;
}

bool CDecodeSoftChannel::CloseFile(int)
{
    bool closed = false;
    if (inSet(VendorSet::File)) {
        closed = TALVO_CloseFile(port()) != 0;
        if (closed)
            TALVO_SetDisplayCallBack(port(), nullptr, this);
    }
    m_bOpened = false;
    return closed;
}

bool CDecodeSoftChannel::StartPreview(int)
{
    if (m_nVendor == Tarn_Vendor_Other)
        return true;
    if (!inSet(VendorSet::File))
        return false;
    TALVO_SetDisplayBuf(port(), kDisplayPictures);
    const bool playing = TALVO_Play(port(), nullptr) != 0;
    qCDebug(lcMedia) << "------->StartPreview m_nPort = " << port();
    m_statistics.reset();
    if (!playing)
        qCDebug(lcMedia, "TALVO_Play:%d", TALVO_GetLastError(port()));
    return playing;
}

bool CDecodeSoftChannel::StopPreview(int, bool)
{
    if (!inSet(VendorSet::File))
        return false;
    // Stop returns once no display callback runs, so the mark is posted
    // after the last picture of this preview.
    TALVO_Stop(port());
    const bool cleared = TALVO_SetDisplayCallBack(port(), nullptr, nullptr) != 0;
    announceStop();
    qCDebug(lcMedia) << "~StopPreview() SAFE_DELETE(m_pRealData)";
    qCDebug(lcMedia) << "emit sig_bufferChanged(NULL,0,0,0)";
    m_statistics.reset();
    return cleared;
}

bool CDecodeSoftChannel::InputData(
    int, unsigned char* data, unsigned long length, int, int, int, int skipPlayer)
{
    m_statistics.addBytes(length);
    const bool player = inSet(VendorSet::Player);
    const bool taken = player ? skipPlayer == 0 && TALVO_InputData(port(), data, length) != 0
                              : m_nVendor == Tarn_Vendor_Other;
    m_recorder.take(data, length, player);
    return taken;
}

bool CDecodeSoftChannel::CreateParser(int)
{
    replaceParser(true);
    return true;
}

bool CDecodeSoftChannel::DestroyParser(int)
{
    replaceParser(false);
    return true;
}

tarn::decode::ChannelStatistics::Rates CDecodeSoftChannel::GetFrameAndStreamInfo()
{
    return m_statistics.read(GetTickCount());
}

void CDecodeSoftChannel::Video_Data_Display_Callback(
    long, char* picture, long size, long width, long height, long, long, void* user)
{
    auto* channel = static_cast<CDecodeSoftChannel*>(user);
    if (!channel)
        return;
    channel->m_statistics.addFrame();
    channel->SendVideoDataToUI(reinterpret_cast<unsigned char*>(picture), static_cast<int>(width),
        static_cast<int>(height), static_cast<int>(size));
}

bool CDecodeSoftChannel::RegisterAllCallbackByType(int type, void* function, void* user)
{
    auto draw = reinterpret_cast<HostDrawFunction>(function);
    if (type == DrawLive)
        m_liveDraw = draw;
    else if (type == DrawPlayback)
        m_playbackDraw = draw;
    else
        return false;
    m_drawUser = user;
    return TALVO_RigisterDrawFun(port(), CALLBACK_Draw, this) != 0;
}

void CDecodeSoftChannel::CALLBACK_Draw(long port, void* context, void* user)
{
    auto* channel = static_cast<CDecodeSoftChannel*>(user);
    if (!channel || port < 0 || port > kLastPlaybackPort)
        return;
    HostDrawFunction draw
        = port <= kLastLivePort ? channel->m_liveDraw.load() : channel->m_playbackDraw.load();
    if (!draw)
        return;
    const auto rates = channel->GetFrameAndStreamInfo();
    draw(port, context, channel->GetHWnd(), channel->m_drawWidth, channel->m_drawHeight, rates.fps,
        rates.kbps, channel->m_nP2PConnectType, channel->m_drawUser);
}

int CDecodeSoftChannel::WorkAiFaceDetection(long, char*, long, long, long width, long height, long)
{
    constexpr long kBytesPerPixel = 3;
    std::lock_guard lock(m_workMutex);
    if (width <= 0 || height <= 0)
        return 0;
    if (width == m_drawWidth && height == m_drawHeight && !m_workBuffer.empty())
        return 0;
    m_workBuffer.assign(static_cast<std::size_t>(width * height * kBytesPerPixel), 0);
    m_drawWidth = static_cast<int>(width);
    m_drawHeight = static_cast<int>(height);
    return 0;
}

int CDecodeSoftChannel::UnInitAiFaceDetection() { return 0; }

bool CDecodeSoftChannel::SetRenderStatus(bool) { return false; }

bool CDecodeSoftChannel::SetNeedDecodePasswordCallback(int, DecodePasswordCallback, void*) { return true; }

bool CDecodeSoftChannel::SetPlayParam(int, long, void*) { return false; }
