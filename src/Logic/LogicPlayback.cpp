// The module root's questions about playback.
#include "Logic/LogicMdl.h"
#include "Logic/PlayBackMdl.h"

bool CLogicMdl::isPlaybackRecroding(long deviceId, int channel, int mode)
{
    auto* playback = dynamic_cast<CPlayBackMdl*>(moduleAt(LogicModuleId::Playback));
    return playback && playback->GetRecordState(deviceId, channel, mode);
}
