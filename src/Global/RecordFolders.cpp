/*
 * Builds the folder and file names of recordings and reserves the files on disk. cameraFolderName
 * and lastPathComponent clean their text through safeComponent. A name reserved by claimRecordName
 * goes on to startInClaim, which gives the file up again when the start fails. Paths are put
 * together as QString and converted to the local 8-bit encoding just before the file functions get
 * them.
 */
#include "Global/RecordFolders.h"

#include "Global/Clock.h"

#include <FreeName.h>

#include <QFileInfo>

#include <algorithm>

namespace tarn::record {

namespace {

QString safeComponent(QString text)
{
    for (QChar& c : text) {
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            c = '_';
    }
    // Without the prefix, "." or ".." would name the current or the parent folder; ".." becomes
    // "_..".
    if (!text.isEmpty() && text.count('.') == text.size())
        text.prepend('_');
    return text;
}

} // namespace

QString cameraFolderName(int channel, const QString& deviceName)
{
    // Channels count from 0 and folders from 1: channel 0 of "Gate" gives "Ch1_Gate". The
    // two-argument arg() fills both places in one pass, so a "%1" inside the device name stays
    // plain text.
    return QStringLiteral("Ch%1_%2").arg(QString::number(channel + 1), safeComponent(deviceName));
}

QString cameraFolder(const QString& base, int channel, const QString& deviceName)
{
    QString folder = QStringLiteral("%1/%2").arg(base, cameraFolderName(channel, deviceName));
    // One pass only halves a run of slashes ("////" becomes "//"), hence the loop.
    while (folder.contains(QStringLiteral("//")))
        folder.replace(QStringLiteral("//"), QStringLiteral("/"));
    return folder;
}

QString lastPathComponent(const QString& name)
{
    // Without a separator both searches give -1, so mid(0) takes the whole name.
    const int cut = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    const QString last = name.mid(cut + 1);
    if (last == QStringLiteral(".") || last == QStringLiteral(".."))
        return {};
    return safeComponent(last);
}

QString joinPath(const QString& folder, const QString& fileName)
{
    return folder.endsWith('/') ? folder + fileName : QStringLiteral("%1/%2").arg(folder, fileName);
}

std::string manualRecordKey(long deviceId, int channel)
{
    return QStringLiteral("%1:%2").arg(QString::number(deviceId), QString::number(channel)).toStdString();
}

QString claimRecordName(const QString& folder, const QString& name)
{
    const std::string path = joinPath(folder, name).toLocal8Bit().toStdString();
    const std::string claimed = wholefile::claimFreeName(path, wholefile::Claim::File);
    // The claimed file may carry another name than the one asked for, so the name is read back
    // from the returned path.
    return claimed.empty() ? QString() : QFileInfo(QString::fromLocal8Bit(claimed.c_str())).fileName();
}

void dropRecordClaim(const QString& folder, const QString& name)
{
    if (!name.isEmpty())
        wholefile::dropClaim(joinPath(folder, name).toLocal8Bit().toStdString(), wholefile::Claim::File);
}

QByteArray claimFreePath(const QByteArray& path, std::size_t maxBytes)
{
    return QByteArray::fromStdString(
        wholefile::claimFreeName(path.toStdString(), wholefile::Claim::File, maxBytes));
}

void dropFreePath(const QByteArray& path)
{
    // A failed claim gives an empty path, which can be passed here without a check.
    if (!path.isEmpty())
        wholefile::dropClaim(path.toStdString(), wholefile::Claim::File);
}

bool startInClaim(
    const QString& folder, const QString& name, const std::function<bool(std::string& path)>& start)
{
    if (name.isEmpty())
        return false;
    std::string path = joinPath(folder, name).toLocal8Bit().toStdString();
    if (start(path))
        return true;
    // The claim is dropped under the name it was made with, since start gets path by reference and
    // may have changed it.
    dropRecordClaim(folder, name);
    return false;
}

// The fields have fixed widths and run from year to millisecond, so names sort by time;
// 07:08:09.010 ends the text as 070809010.
QString recordTimeText(const QDateTime& time) { return time.toString(QStringLiteral("yyyyMMddhhmmsszzz")); }

QDateTime recordNow() { return QDateTime::fromMSecsSinceEpoch(wallNowMs()); }

unsigned long recordNowSeconds() { return static_cast<unsigned long>(recordNow().toSecsSinceEpoch()); }

} // namespace tarn::record
