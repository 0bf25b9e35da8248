#include "Global/PlayWndInfo.h"

#include "Global/DataCenter.h"

#include <QDateTime>
#include <QObject>

#include <cstring>

CPlayWndInfo::CPlayWndInfo(int wndNo)
    : m_wndNo(wndNo)
{
    SetActiveTime();
}

void CPlayWndInfo::SetActiveTime() { m_activeTime = QDateTime::currentSecsSinceEpoch(); }

void CPlayWndInfo::Reset()
{
    m_status = EnumPlayStatus::Idle;
    m_playType = EnumPlayType::Idle;
    m_subType = 0;
    m_reconnect = false;
    m_deviceId = 0;
    m_channel = 0;
    m_playSpeed = tarn::wnd::kNormalPlaySpeed;
    m_source = 0;
    m_fileLength = 0;
    m_playHandle = 0;
    m_playId = 0;
    m_startTime = 0;
    m_endTime = 0;
    m_timePos = 0;
    m_timePlay = false;
    m_recAck = false;
    m_record = false;
    m_audioOn = false;
    m_timeOpen = 0;
    SetActiveTime();
}

void CPlayWndInfo::Copy(const CPlayWndInfo* other)
{
    if (!other || other == this)
        return;
    m_status = other->m_status.load();
    m_playType = other->m_playType.load();
    m_subType = other->m_subType.load();
    m_realType = other->m_realType.load();
    m_reconnect = other->m_reconnect.load();
    m_deviceId = other->m_deviceId.load();
    m_channel = other->m_channel.load();
    m_playSpeed = other->m_playSpeed.load();
    m_source = other->m_source.load();
    m_fileLength = other->m_fileLength.load();
    m_playHandle = other->m_playHandle.load();
    m_playId = other->m_playId.load();
    m_startTime = other->m_startTime.load();
    m_endTime = other->m_endTime.load();
    m_timePos = other->m_timePos.load();
    m_timePlay = other->m_timePlay.load();
    m_recAck = other->m_recAck.load();
    m_timeOpen = other->m_timeOpen.load();
}

bool CPlayWndInfo::GetPlayDevname(QString& name) const
{
    const std::optional<Tarn_DeviceInfo> device
        = CDataCenter::Instance()->DevcInfoCopy(static_cast<long>(GetDeviceID()));
    if (!device)
        return false;
    const QByteArray text(device->Name, static_cast<int>(strnlen(device->Name, sizeof device->Name)));
    name = QObject::tr(text.constData());
    return true;
}
