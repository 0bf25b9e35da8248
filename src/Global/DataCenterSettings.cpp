// The data store's folders and its keys of both config.ini files. Values are
// read and written through QSettings objects opened afresh for each access;
// file input and output happen outside the settings mutex.
#include "Global/DataCenter.h"

#include "Global/AppPaths.h"
#include "Global/RecordData.h"

#include <QDir>
#include <QLocale>
#include <QSettings>

#include <algorithm>

namespace {

// Keys of the user's config.ini.
struct PathKey {
    DataPath which;
    const char* key;
    const char* defaultFolder; // below the base folder, used when the key is empty
};
constexpr std::array<PathKey, kDataPathCount> kPathKeys{{
    {DataPath::Capture, "Path/CapturePath", "/pictures"},
    {DataPath::Record, "Path/RecordPath", "/records"},
    {DataPath::AlarmRecord, "Path/AlarmRecordPath", "/AlarmRecord"},
    {DataPath::Download, "Path/DownloadPath", "/downloads"},
}};
const char* const kCaptureType = "System/CaptureType";
const char* const kFluencyLevel = "Local/FluencyLevel";
const char* const kRecordIsCover = "Record/IsCover";
const char* const kRecordLeaveSpace = "Record/LeaveSpace";
const char* const kRecordPackageTime = "Record/PackageTime";
const char* const kRecordDisks = "Record/Disks";

constexpr int kFluencyDefault = 4;
constexpr int kFluencyMin = 1;
constexpr int kFluencyMax = 7;
constexpr int kLeaveSpaceDefault = 0;
constexpr int kPackageTimeDefault = 30;

// Keys of the application's config.ini.
const char* const kLanguage = "Local/language";
const char* const kTokenLogin = "/SeverSet/TokenLogin";
const char* const kMakeKeyFrame = "/Local/MakeKeyFrame";
const char* const kAutoSyncSystemTime = "Local/AutoSyncSystemTime";
const char* const kRecordFormat = "Local/RecordFormat";
const char* const kEncodeMode = "Local/EncodeMode";
const char* const kDrawMode = "Local/DrawMode";
const char* const kAutoConnectDevice = "Local/autoConnectDevice";

constexpr int kRecordFormatWithEncodeMode = 3;
constexpr int kDrawModeOverlay = 2;

QString key(const char* name) { return QString::fromLatin1(name); }

std::size_t index(DataPath which) { return static_cast<std::size_t>(which); }

QString baseOf(const QString& userDataDir)
{
    return userDataDir.isEmpty() ? tarn::applicationDir() : userDataDir;
}

QSettings applicationFile() { return QSettings(tarn::applicationConfigPath(), QSettings::IniFormat); }

int readApplicationInt(const char* name, int fallback)
{
    return applicationFile().value(key(name), fallback).toInt();
}

bool readApplicationBool(const char* name, bool fallback)
{
    return applicationFile().value(key(name), fallback).toBool();
}

RecordStorageSettings readRecordSettings(const QSettings& file)
{
    RecordStorageSettings record;
    record.bIsCover = file.value(key(kRecordIsCover), false).toBool();
    record.nLeaveSpace = file.value(key(kRecordLeaveSpace), kLeaveSpaceDefault).toInt();
    record.nPackageTime = file.value(key(kRecordPackageTime), kPackageTimeDefault).toInt();
    for (const QString& disk : file.value(key(kRecordDisks)).toStringList())
        record.disks.push_back(disk.toLocal8Bit().toStdString());
    return record;
}

} // namespace

void CDataCenter::saveRecordSettings(const RecordStorageSettings& record) const
{
    QSettings file(userConfigPath(), QSettings::IniFormat);
    file.setValue(key(kRecordIsCover), record.bIsCover);
    file.setValue(key(kRecordLeaveSpace), record.nLeaveSpace);
    file.setValue(key(kRecordPackageTime), record.nPackageTime);
    QStringList disks;
    for (const std::string& disk : record.disks)
        disks << QString::fromLocal8Bit(disk.c_str());
    file.setValue(key(kRecordDisks), disks);
}

template <typename T> T CDataCenter::readSetting(T Settings::*member) const
{
    std::lock_guard lock(m_settingsMutex);
    return m_settings.*member;
}

bool CDataCenter::initSettings()
{
    const QString userDir = userDataDir();
    const QString base = baseOf(userDir);
    const QSettings userFile(base + QStringLiteral("/config.ini"), QSettings::IniFormat);

    std::array<QString, kDataPathCount> paths;
    for (const PathKey& row : kPathKeys) {
        QString folder = userFile.value(key(row.key)).toString();
        if (folder.isEmpty()) {
            folder = base + QLatin1String(row.defaultFolder);
            QDir().mkpath(folder); // a folder that cannot be made is not reported
        }
        paths[index(row.which)] = folder;
    }
    const int captureType = userFile.value(key(kCaptureType), 0).toInt();
    const int fluency
        = std::clamp(userFile.value(key(kFluencyLevel), kFluencyDefault).toInt(), kFluencyMin, kFluencyMax);
    CRecordData::Instance()->setSettings(readRecordSettings(userFile));

    const QString language = applicationFile().value(key(kLanguage), QLocale::system().name()).toString();
    const bool tokenLogin = readApplicationBool(kTokenLogin, false);
    const bool makeKeyFrame = readApplicationBool(kMakeKeyFrame, true);

    std::lock_guard lock(m_settingsMutex);
    if (m_settings.userDataDir != userDir)
        return true; // the user changed while reading: these values are not theirs
    // What the host set stands until it is saved; the file holds an older value.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!m_settings.pathSetByHost[i])
            m_settings.paths[i] = paths[i];
    }
    m_settings.pathKnown.fill(true);
    if (!m_settings.captureTypeSetByHost)
        m_settings.captureType = captureType;
    m_settings.captureTypeKnown = true;
    m_settings.fluencyLevel = fluency;
    m_settings.language = language;
    m_settings.tokenLogin = tokenLogin;
    m_settings.makeKeyFrame = makeKeyFrame;
    return true;
}

bool CDataCenter::saveSettings()
{
    Settings snapshot;
    {
        std::lock_guard lock(m_settingsMutex);
        snapshot = m_settings;
    }
    const bool anyKnown = snapshot.captureTypeKnown
        || std::any_of(
            snapshot.pathKnown.begin(), snapshot.pathKnown.end(), [](bool known) { return known; });
    if (!anyKnown)
        return true;
    QSettings userFile(baseOf(snapshot.userDataDir) + QStringLiteral("/config.ini"), QSettings::IniFormat);
    for (const PathKey& row : kPathKeys) {
        if (snapshot.pathKnown[index(row.which)])
            userFile.setValue(key(row.key), snapshot.paths[index(row.which)]);
    }
    if (snapshot.captureTypeKnown)
        userFile.setValue(key(kCaptureType), snapshot.captureType);
    return true;
}

QString CDataCenter::userDataDir() const { return readSetting(&Settings::userDataDir); }

void CDataCenter::setUserDataDir(const QString& folder)
{
    std::lock_guard lock(m_settingsMutex);
    if (m_settings.userDataDir == folder)
        return;
    // What the host set before the first user is the first user's; what
    // belonged to a user who leaves has been saved into that user's file.
    const bool firstUser = m_settings.userDataDir.isEmpty();
    if (!firstUser) {
        m_settings.pathSetByHost.fill(false);
        m_settings.captureTypeSetByHost = false;
    }
    m_settings.pathKnown = m_settings.pathSetByHost;
    m_settings.captureTypeKnown = m_settings.captureTypeSetByHost;
    m_settings.userDataDir = folder;
}

QString CDataCenter::baseFolder() const { return baseOf(userDataDir()); }

QString CDataCenter::userConfigPath() const { return baseFolder() + QStringLiteral("/config.ini"); }

QString CDataCenter::path(DataPath which) const
{
    std::lock_guard lock(m_settingsMutex);
    return m_settings.paths[index(which)];
}

void CDataCenter::setPath(DataPath which, const QString& folder)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.paths[index(which)] = folder;
    m_settings.pathKnown[index(which)] = true;
    m_settings.pathSetByHost[index(which)] = true;
}

int CDataCenter::captureType() const { return readSetting(&Settings::captureType); }

void CDataCenter::setCaptureType(int type)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.captureType = type;
    m_settings.captureTypeKnown = true;
    m_settings.captureTypeSetByHost = true;
}

int CDataCenter::fluencyLevel() const { return readSetting(&Settings::fluencyLevel); }

void CDataCenter::setFluencyLevel(int level)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings.fluencyLevel = level;
}

QString CDataCenter::language() const { return readSetting(&Settings::language); }

bool CDataCenter::tokenLogin() const { return readSetting(&Settings::tokenLogin); }

bool CDataCenter::makeKeyFrame() const { return readSetting(&Settings::makeKeyFrame); }

bool CDataCenter::getAutoSyncSystemTime() const { return readApplicationBool(kAutoSyncSystemTime, true); }

int CDataCenter::getRecordFormat() const { return readApplicationInt(kRecordFormat, 0); }

int CDataCenter::getEncodeMode() const
{
    return getRecordFormat() == kRecordFormatWithEncodeMode ? readApplicationInt(kEncodeMode, 0) : 0;
}

int CDataCenter::getDrawOverlayModel() const
{
    return readApplicationInt(kDrawMode, 0) == kDrawModeOverlay ? kDrawModeOverlay : 0;
}

bool CDataCenter::getAutoConnectDevice() const { return readApplicationBool(kAutoConnectDevice, true); }

void CDataCenter::rewriteSettingsFolder(const QString& configFile, const QString& from, const QString& to)
{
    QSettings userFile(configFile, QSettings::IniFormat);
    for (const PathKey& row : kPathKeys) {
        const QString folder = userFile.value(key(row.key)).toString();
        if (folder == from || folder.startsWith(from + QLatin1Char('/')))
            userFile.setValue(key(row.key), to + folder.mid(from.size()));
    }
}
