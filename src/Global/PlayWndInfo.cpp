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
    m_play = {};
    m_record = false;
    m_audioOn = false;
    SetActiveTime();
}

void CPlayWndInfo::Copy(const CPlayWndInfo* other)
{
    if (!other || other == this)
        return;
    m_play = other->m_play;
    m_realType = other->m_realType.load();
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
