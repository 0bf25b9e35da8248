#include "Logic/PlayBackMdl.h"

namespace {

constexpr auto msgId(PlaybackMsgId id) { return static_cast<LogicMsgId>(id); }

} // namespace

CPlayBackMdl::CPlayBackMdl(CProcessBase* parent)
    : CProcessBase(parent, false)
    , m_queryLink(std::make_shared<RecordQueryLink>())
{
    m_queryLink->receiver = this;
}

CPlayBackMdl::~CPlayBackMdl()
{
    std::lock_guard lock(m_queryLink->mutex);
    m_queryLink->receiver = nullptr;
}

int CPlayBackMdl::DealWithOneRequest(Logic_Msg& msg)
{
    if (msg.nMsgID == msgId(PlaybackMsgId::QueryRecord))
        return HandleQueryRecord(msg);
    return -1;
}

int CPlayBackMdl::DealWithOneNotify(Logic_Msg&) { return 0; }

int CPlayBackMdl::DealWithOneResponse(Logic_Msg&, Logic_Msg&) { return -1; }
