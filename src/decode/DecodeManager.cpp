#include "decode/DecodeManager.h"

#include "Global/GlobalAppData.h"
#include "Global/TickCount.h"
#include "decode/DecodeSoftChannel.h"

#include "Talvo.h"

namespace {

tarn::SingletonSlot<CDecodeManager> s_decManager;

constexpr std::int64_t kPromptQuietSeconds = 10;
constexpr std::int64_t kMsPerSecond = 1000;

} // namespace

CDecodeManager* CDecodeManager::Instance()
{
    return s_decManager.get([] { return new CDecodeManager; });
}

void CDecodeManager::UnInstance() { s_decManager.reset(); }

CDecodeManager::CDecodeManager() { m_freePorts.fill(true); }

CDecodeManager::~CDecodeManager()
{
    DestroyAllDecodeChannels();
    m_talkChannel.reset();
}

bool CDecodeManager::CreateDecodeChannels(int count)
{
    if (count > kMaxChannels)
        return false;
    std::lock_guard lock(m_tableMutex);
    m_channelCount = count;
    if (!m_talkChannel) {
        m_talkChannel = std::make_unique<CDecodeSoftChannel>(kTalkPort);
        m_talkChannel->SetNeedDecodePasswordCallback(0, &CDecodeManager::NeedPasswordCallback, this);
    }
    return true;
}

CDecodeChannel* CDecodeManager::GetDecodeChannel(int port)
{
    std::lock_guard lock(m_tableMutex);
    if (port == kTalkPort)
        return m_talkChannel.get();
    if (port < 0 || port >= m_channelCount)
        return nullptr;
    std::unique_ptr<CDecodeChannel>& slot = m_channels[static_cast<std::size_t>(port)];
    if (!slot) {
        slot = std::make_unique<CDecodeSoftChannel>(port);
        slot->SetNeedDecodePasswordCallback(0, &CDecodeManager::NeedPasswordCallback, this);
    }
    return slot.get();
}

void CDecodeManager::DestroyDecodeChannel(int port)
{
    std::unique_ptr<CDecodeChannel> gone;
    {
        std::lock_guard lock(m_tableMutex);
        if (port < 0 || port >= m_channelCount)
            return;
        gone = std::move(m_channels[static_cast<std::size_t>(port)]);
    }
}

void CDecodeManager::DestroyAllDecodeChannels()
{
    std::array<std::unique_ptr<CDecodeChannel>, kMaxChannels> gone;
    {
        std::lock_guard lock(m_tableMutex);
        gone.swap(m_channels);
    }
}

int CDecodeManager::GetFreeDecPort(int& port)
{
    std::lock_guard lock(m_portMutex);
    for (int i = 0; i < kFreePortFlags; ++i) {
        if (m_freePorts[static_cast<std::size_t>(i)]) {
            port = i;
            return 0;
        }
    }
    return -1;
}

int CDecodeManager::SetDecPort(int port, bool free)
{
    if (port < 0 || port >= kFreePortFlags)
        return -1;
    std::lock_guard lock(m_portMutex);
    m_freePorts[static_cast<std::size_t>(port)] = free;
    return 0;
}

int CDecodeManager::ChangedDecodePort(int a, int b)
{
    std::lock_guard lock(m_tableMutex);
    if (!validWindow(a) || !validWindow(b) || !m_channels[static_cast<std::size_t>(a)]
        || !m_channels[static_cast<std::size_t>(b)])
        return -1;
    auto& first = m_channels[static_cast<std::size_t>(a)];
    auto& second = m_channels[static_cast<std::size_t>(b)];
    TALVO_Stop(first->GetCurPort());
    TALVO_Stop(second->GetCurPort());
    first.swap(second);
    first->StartPreview(0);
    second->StartPreview(0);
    return 1;
}

void CDecodeManager::NeedPasswordCallback(long port, long code, void* user)
{
    if (user)
        static_cast<CDecodeManager*>(user)->OnNeedPasswordCallback(port, code);
}

void CDecodeManager::OnNeedPasswordCallback(long port, long code)
{
    if (!validWindow(static_cast<int>(port)))
        return;
    const std::int64_t nowSecond = GetTickCount() / kMsPerSecond;
    {
        std::lock_guard lock(m_promptMutex);
        PasswordPrompt& prompt = m_prompts[static_cast<std::size_t>(port)];
        if (prompt.lastCode == code && nowSecond - prompt.lastSecond <= kPromptQuietSeconds)
            return;
        prompt.lastCode = static_cast<std::int32_t>(code);
        prompt.lastSecond = nowSecond;
    }
    Inner_Msg msg = makeInnerMsg(LogicMsgId::NeedDecodePassword, LogicMsgKind::Notification);
    msg.nParam1 = static_cast<std::int32_t>(port);
    msg.lDeviceID = code;
    CGlobalAppData::Instance()->PushInnerMsg(msg);
}
