#pragma once

#include "Global/DataCenterTypes.h"
#include "Global/DeviceLogInfo.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

class QSqlDatabase;

namespace tarn {
template <typename T> class SingletonSlot;
}

// The folders of the user's settings file, in the order they are saved.
enum class DataPath : std::size_t {
    Capture,     // Path/CapturePath: snapshots
    Record,      // Path/RecordPath: recordings asked for by the host
    AlarmRecord, // Path/AlarmRecordPath: alarm recordings
    Download,    // Path/DownloadPath: downloads
};
inline constexpr std::size_t kDataPathCount = 4;

// The central data store: one process-wide object that holds what several
// components share. Its duties live in files of their own, one per duty:
// DataCenter.cpp its life and identity records, DataCenterSettings.cpp the
// folders and both config.ini files, DataCenterLogSlots.cpp the device log
// slots.
//
// Every member that more than one thread reads or writes is guarded (the
// settings by the settings mutex, the log slots by their own) or atomic, so
// the accessors below may be called from any thread.
class CDataCenter {
public:
    // The store, created on first call (safe from any thread). Creating it
    // also starts the error-log writer.
    static CDataCenter* Instance();

    // Saves the settings that were loaded or changed, stops the error-log
    // writer and destroys the store. Call it once the threads that use the
    // store have stopped.
    static void UnInstance();

    // ----- Folders and settings (DataCenterSettings.cpp) -----

    // Reads both config.ini files into the members and the record settings
    // (CRecordData). An empty folder setting becomes a folder below the base
    // folder, which is created. Returns true.
    bool initSettings();

    // Writes the folder settings and System/CaptureType into the user's
    // config.ini, each only when it was loaded or changed for the current
    // user, so a user's file never takes values that were not theirs. Returns
    // true; a file that cannot be written is not reported.
    bool saveSettings();

    // The current user's data folder; empty before a user is set.
    QString userDataDir() const;
    // Sets it; the settings held so far belong to the previous user and are
    // no longer saved until loaded or changed again.
    void setUserDataDir(const QString& folder);
    // The user's data folder, or the application folder when none is set.
    QString baseFolder() const;
    // <base folder>/config.ini
    QString userConfigPath() const;

    QString path(DataPath which) const;
    void setPath(DataPath which, const QString& folder);
    int captureType() const; // System/CaptureType: 0 ".bmp", other ".jpg"
    void setCaptureType(int type);
    int fluencyLevel() const; // 1 to 7 after a load
    void setFluencyLevel(int level);
    QString language() const; // "SimpChinese" before the first load
    bool tokenLogin() const;
    bool makeKeyFrame() const;

    // Settings of the application's config.ini, read afresh at each call.
    bool getAutoSyncSystemTime() const;
    int getRecordFormat() const;
    // Local/EncodeMode when the record format is 3, else 0 without reading it.
    int getEncodeMode() const;
    // 2 when Local/DrawMode is 2, else 0.
    int getDrawOverlayModel() const;
    bool getAutoConnectDevice() const;

    // ----- Identity and services for the host (DataCenter.cpp) -----

    // Copy the 196-byte record into `out`; a null buffer is ignored.
    void GetAccountInfo(char* out) const;
    void GetAccountVipInfo(char* out) const;

    // Returns 0 and leaves the record as the caller made it.
    int GetStorageConfig(storage_config_t& config) const;

    const SYSTEM_CONFIG& systemConfig() const { return m_systemConfig; }

    // Sets the configured user name and password on a valid connection; an
    // invalid one is left alone.
    void SetSqlDatabaseUserNameAndPassword(QSqlDatabase database) const;

    // The client type given to initialisation.
    void SetClientType(int type) { m_clientType.store(type, std::memory_order_relaxed); }
    int GetClientType() const { return m_clientType.load(std::memory_order_relaxed); }

    // The host's video-data-end callback; kept, never called.
    void SetVideoDataEndCallback(void* callback) { m_videoDataEndCallback.store(callback); }
    void* GetVideoDataEndCallback() const { return m_videoDataEndCallback.load(); }

    // ----- Device log slots (DataCenterLogSlots.cpp) -----

    static constexpr int kLogSlotCount = 36;

    // Keeps the last record of kind 3 or 4 per slot (the record's lDeviceID,
    // 0 to 35). Records of other kinds or slots are ignored. A record is not
    // taken over when the slot holds one of the same slot, kind and sub-code
    // from at most 1800 seconds before (or later), unless the new record has
    // a page count of 1. Returns 0.
    int writeLogInfo(tagTarn_LogInfo record);

    // Copies a slot; false for a slot outside 0 to 35.
    bool GetLogInfo(int slot, tagTarn_LogInfo& out) const;

private:
    friend class tarn::SingletonSlot<CDataCenter>;

    CDataCenter();
    ~CDataCenter();
    CDataCenter(const CDataCenter&) = delete;
    CDataCenter& operator=(const CDataCenter&) = delete;

    // What the settings mutex guards.
    struct Settings {
        static constexpr int kDefaultFluencyLevel = 4;

        QString userDataDir;
        std::array<QString, kDataPathCount> paths;
        int captureType = 0;
        // Which values of the user file belong to the current user, through
        // a load or a change; only those are saved.
        std::array<bool, kDataPathCount> pathKnown{};
        bool captureTypeKnown = false;
        int fluencyLevel = kDefaultFluencyLevel;
        QString language = QStringLiteral("SimpChinese");
        bool tokenLogin = false;
        bool makeKeyFrame = true;
    };

    void fillAccountInfo();

    // A copy of one settings member, taken under the settings mutex.
    template <typename T> T readSetting(T Settings::*member) const;

    mutable std::mutex m_settingsMutex;
    Settings m_settings;

    mutable std::mutex m_logSlotsMutex;
    std::array<tagTarn_LogInfo, kLogSlotCount> m_logSlots{};

    SYSTEM_CONFIG m_systemConfig;
    AccountInfo m_accountInfo{};
    AccountVipInfo m_accountVipInfo{};
    std::atomic<int> m_clientType{0};
    std::atomic<void*> m_videoDataEndCallback{nullptr};
};
