/*
 * Keeps one slot for each live window, overwritten whole under the mutex when a play is registered
 * or removed and copied out under the same mutex. Both writers log after releasing it, so a slow
 * log holds up no reader.
 */
#include "Logic/PlayCheckTable.h"

#include "Global/ErrorLogLine.h"
#include "Global/Log.h"

#include <QDateTime>

namespace {

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss")); }

void logLine(const QString& line)
{
    tarn::addErrorLogLine(line);
    qCDebug(lcLogic).noquote() << line;
}

} // namespace

void PlayCheckTable::add(int window, long deviceId, int channel, int streamType)
{
    if (!inTable(window))
        return;
    {
        std::lock_guard lock(m_mutex);
        m_entries[static_cast<std::size_t>(window)] = Entry{
            State::Registered, deviceId, channel, window, streamType, QDateTime::currentSecsSinceEpoch()};
    }
    logLine(QStringLiteral("AddPlayCheckTask nWndNo %1 nDevId %2 nChannel %3 time %4")
                .arg(window)
                .arg(deviceId)
                .arg(channel)
                .arg(now()));
}

void PlayCheckTable::remove(int window)
{
    if (!inTable(window))
        return;
    {
        std::lock_guard lock(m_mutex);
        // The slot is not reset to its defaults: Removed with channel and stream type -1 tells a
        // removed window from one never used, which reads Unused with zeros.
        m_entries[static_cast<std::size_t>(window)] = Entry{State::Removed, 0, -1, window, -1, 0};
    }
    logLine(QStringLiteral("RmovePlayCheckTask nWndNo %1  time %2").arg(window).arg(now()));
}

PlayCheckTable::Entry PlayCheckTable::entry(int window) const
{
    if (!inTable(window))
        return {};
    std::lock_guard lock(m_mutex);
    return m_entries[static_cast<std::size_t>(window)];
}
