#pragma once

#include "Global/DataCenterTypes.h"
#include "Global/DeviceLogInfo.h"
#include "Global/DeviceLogoutWaits.h"
#include "Global/DeviceStates.h"
#include "TarnAlarm.h"
#include "TarnDevice.h"
#include "TarnErrors.h"
#include "TarnLanDevice.h"
#include "TarnTour.h"
#include "TarnUser.h"

#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CMyThread;
class QSqlDatabase;
class XMLAlarmLink;
struct RecordStorageSettings;
class CXmlBackUpManager;
class CXmlBackupPeriodTimeManager;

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
// slots, DataCenterStores.cpp the stores of the current user,
// DataCenterUsers.cpp the users and the change of user,
// DataCenterLoader.cpp the start-up loader and the documents,
// DataCenterLayouts.cpp the tours and view layouts, DataCenterDevices.cpp
// and DataCenterGroups.cpp the device list, DataCenterStates.cpp the device
// and channel states, DataCenterLan.cpp the devices found on the LAN, and
// DataCenterAlarms.cpp the alarm settings.
//
// Every member that more than one thread reads or writes is guarded (each
// map by its own mutex) or atomic, so the accessors below may be called from
// any thread. No SQL runs under a lock that a data thread takes, and the
// host is never called under one of these locks.
//
// Device records come from the device store's cache by address and stay
// readable for the run (see CDeviceInfoManager); walks inside the library go
// over copies, never over the host's First/Next cursors.
class CDataCenter {
public:
    // The store, created on first call (safe from any thread). Creating it
    // also starts the error-log writer.
    static CDataCenter* Instance();

    // Saves the settings that were loaded or changed, stops the error-log
    // writer and destroys the store. Call it once the threads that use the
    // store have stopped.
    static void UnInstance();
    // Waits for a running load of the existing store; creates nothing.
    static void StopLoader();
    // Whether the store exists now; creates nothing.
    static bool Exists();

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

    // Writes the record settings to the Record/... keys of the user's file.
    void saveRecordSettings(const RecordStorageSettings& record) const;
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

    // ----- Users (DataCenterUsers.cpp) -----

    // A copy of the logged-in user; all zero before the first login.
    Tarn_UserInfo currentUser() const;
    // Makes the user the current one: the device store's account type, the
    // user data folder and the local-account flag follow. Opens nothing;
    // changeUser does the whole change.
    void setCurrentUser(Tarn_UserInfo user);
    // Whether `user` is the logged-in user: same name and account type.
    bool isCurrentUser(const Tarn_UserInfo& user) const;
    // Changes the logged-in user: waits for a running load, logs the old
    // user's devices out (each answer waited for, all within the logout
    // limit), makes `user` current, creates the data folder, reopens the
    // user's stores on it, empties the caches of the old user and starts the
    // loader. Old device records stay readable for whoever points at them.
    // `accountDevices` (a cloud account's list, which no store keeps) are added with
    // AddDevInfo(AddChecked) before the loader starts; a refused one is
    // skipped.
    void changeUser(const Tarn_UserInfo& user, const std::vector<Tarn_DeviceInfo>& accountDevices = {});
    // Whether bit (right mod 32) of the logged-in user's rights is set.
    bool GetUserRightPower(int right) const;

    // The user store's shared cursor, for the host's walk only.
    Tarn_UserInfo* GetFirstUser();
    Tarn_UserInfo* GetNextUser();
    // A copy of the local user of that name.
    std::optional<Tarn_UserInfo> GetUserInfo(const char* name);
    // Adds a local user of type 1: 1 added; -38 the name exists; -1 a null,
    // empty or over-long (more than 63 bytes) name or password, a name that
    // cannot name a folder, or a failed statement.
    int AddUser(const char* name, const char* password, int right);
    // Removes the user and its data folder: 1 removed, -8 no such user, 0
    // the row could not be deleted.
    int RemoveUser(const char* name);
    // Changes the user of `name` to `user` (name, password, rights; id and
    // type stay): -1 null record or refused name, -8 no such user, -38 the
    // new name belongs to another user; else the store's result (1 updated,
    // -1 failed). A rename moves the user's data folder with it, rewriting
    // the absolute paths in its config.ini and recording index; the stores of
    // a logged-in user follow the folder.
    int UpdateUserInfo(const char* name, Tarn_UserInfo* user);

    // ----- Stores of the current user (DataCenterStores.cpp) -----

    // Opens the per-user stores on the current user's data folder.
    void reopenUserStores();

    // ----- Start-up loader and documents (DataCenterLoader.cpp) -----

    // Starts the loader (ReadAllDataInfo on its own thread), clearing the
    // all-data-read flag. Nothing while it still runs.
    void StartReadAllDataThread();
    // Waits for a running load to end.
    void StopReadAllDataThread();
    // The loader's thread function: 0 for a null argument, else 1 after one load.
    static unsigned long ReadDataThread(void* dataStore);
    // Reads the current user's groups, devices, layouts, tours, documents,
    // settings, record plans and alarm settings under the data-load mutex,
    // then sends (TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ, -1, -1, -1).
    void ReadAllDataInfo();
    bool isFinishReadAllDevInfo() const { return m_allDataRead.load(); }
    // Held by the loader for its whole load and by the host's list walks.
    std::unique_lock<std::mutex> dataLoadLock() { return std::unique_lock(m_dataLoadMutex); }

    // alarmlink.xml, backup.xml and backupPeriod.xml of the user data folder.
    // Each returns 0 whatever the document reports.
    int ReadAlarmXmlInfo();
    int SaveAlarmXmlInfo();
    int ReadStorageInfo();
    bool ISAlarmSourceExist(long deviceId, int channel, int channelType);
    // The alarm-linkage document, under its lock for the length of `use`.
    template <typename Use> auto withAlarmLink(Use&& use)
    {
        std::lock_guard lock(m_alarmLinkMutex);
        return use(*m_alarmLink);
    }

    // ----- Tours and view layouts (DataCenterLayouts.cpp) -----
    // Each passes to the tour or view-layout store with the same arguments.

    int ReadAllGroupInfoFormDB();
    int ReadAllDevInfoFormDB();
    int ReadAllUserInfo();
    int ReadAllTourInfoFromDB();
    Tarn_TourGroupInfo* GetTourGroupInfo(int id);
    Tarn_TourGroupInfo* GetFirstTourGroupInfo();
    Tarn_TourGroupInfo* GetNextTourGroupInfo();
    int AddTourGroupIInfo(Tarn_TourGroupInfo* group);
    int EditTourGroupInfo(int id, Tarn_TourGroupInfo* group);
    // Removes the group and, when that succeeded, its projects.
    int RemoveTourGroupInfo(int id);
    tagTarn_ProjectInfo* GetProjectInfo(int id);
    tagTarn_ProjectInfo* GetFirstProjectInfo();
    tagTarn_ProjectInfo* GetNextProjectInfo();
    int AddProjectInfo(tagTarn_ProjectInfo* project);
    int EditProjectInfo(int id, tagTarn_ProjectInfo* project);
    int RemoveProjectInfo(int id);
    int GetTourGroupCount();
    int GetTourProjectsCount();
    int getTourProjectsCountByGroupID(int groupId);
    int ReadAllViewInfoFromDB();
    tagTarn_ViewProjectInfo* GetViewProjectInfo(int id);
    tagTarn_ViewProjectInfo* GetViewProjectInfo(const char* name);
    tagTarn_ViewProjectInfo* GetFirstViewProjectInfo();
    tagTarn_ViewProjectInfo* GetNextViewProjectInfo();
    int AddViewProjectInfo(tagTarn_ViewProjectInfo* project);
    int EditViewProjectInfo(int id, tagTarn_ViewProjectInfo* project);
    int RemoveViewProjectInfo(int id);
    int GetViewProjectsCount();

    // ----- Devices (DataCenterDevices.cpp) -----

    // How AddDevInfo checks and logs in a new device.
    enum AddMode : int {
        AddUnchecked = 0,    // no name or address check
        AddChecked = 1,      // a known name, or a known address and port, is refused
        AddCheckedLogin = 2, // checked, and logged in whatever Local/autoConnectDevice says
    };
    // Adds a device: the new id (also written into `device`); -12 the name
    // exists, -13 the address and port or the cloud serial of that login type
    // exist (the record's id becomes -1 for these); -6 no such group; 0 the
    // store refused. The checks and the insert run under the name lock, so
    // checked adds of one name at once store it once and the others get -12.
    // With Local/autoConnectDevice (or mode 2) the device is
    // queued for login (ping first, 100 ms) or for a P2P state query, and
    // bound to the first idle live window.
    long AddDevInfo(Tarn_DeviceInfo* device, int mode);
    // Inserts without checks or login: the new id, or 0.
    long AddDevInfoByCloud(Tarn_DeviceInfo* device);
    // 0 saved (then host message (1, 1) and, when a connection field
    // changed, a reconnection); -1 another device has the name; -2 unknown
    // id; -3 the store refused.
    int EditDevInfo(long id, Tarn_DeviceInfo* device);
    // Removes the record from the device store only; its result as 1 or 0.
    int DelDevInfo(long id);
    // Removes a device. The store deletes its row first: -3 when it refuses,
    // and then the device, its login and its windows are as they were. A
    // logged-in device is then logged out, and this waits for that device's
    // own answer within the logout limit (5000 ms): -2 no such device; 0
    // removed; the logout's negative result, or -1 when no answer came in
    // time, with the row put back and the device kept. Must not run on the
    // login module's thread.
    int RemoveDevice(long id);
    // The same by the key "<cloud serial>_<MAC>": 1 removed; 0 not found, a
    // malformed key, a delete the store refused (nothing changed) or no
    // logout answer in time (the row put back, the device kept).
    int RemoveDeviceByID(const char* key);
    // RemoveDevice for every device in id order. True.
    bool RemoveAllDevice();
    // Forgets everything of a device: its record, state, alarm settings
    // (rows and cache), talk formats, channel names and channel states.
    // False, with all of it kept, when the store could not delete the record.
    bool DelDataInfoOnDev(long id);
    // Rewrites the stored row of a cached device.
    void OnUpdateDevDB(long id);
    // The login module's answer to a logout the data store asked for.
    void OnDeviceLogoutAnswered(long deviceId, int result) { m_logoutWaits.release(deviceId, result); }
    // How long a removal waits for the logout answer.
    void setLogoutLimit(std::chrono::milliseconds limit) { m_logoutLimitMs.store(limit.count()); }

    // Lookups: the cached record, or null. The id lookup is a key lookup.
    // The record changes under the store's lock at any time: read its fields
    // through DevcInfoCopy (or DevcInfoCopyOf a lookup's result) and change
    // them through ChangeDevcInfo, never through the pointer.
    Tarn_DeviceInfo* GetDevcInfo(long id);
    Tarn_DeviceInfo* GetDevcInfo(const char* name);
    Tarn_DeviceInfo* GetDevcInfo(const char* name, long id);
    Tarn_DeviceInfo* GetDevcInfobyIP(const char* address);
    Tarn_DeviceInfo* GetDevcInfobyIPAndPort(const char* address, int port);
    Tarn_DeviceInfo* GetDevcInfobyID(const char* key);
    Tarn_DeviceInfo* GetDevcInfobyCloudID(const char* serial, int loginType);
    Tarn_DeviceInfo* GetVeskDevcInfobyLoginID(long loginId);
    Tarn_DeviceInfo* GetYuShiDevcInfobyLoginID(long loginId);
    Tarn_DeviceInfo* GetDevcInfobyLoginID(long loginId);
    Tarn_DeviceInfo* GetDevcInfobyUpgradeLoginID(long loginId);
    Tarn_DeviceInfo* GetDevcInfoByIndex(int n);
    // A copy of the cached device, taken under the store's lock; none for an
    // unknown id or a null record.
    std::optional<Tarn_DeviceInfo> DevcInfoCopy(long id);
    std::optional<Tarn_DeviceInfo> DevcInfoCopyOf(const Tarn_DeviceInfo* cached);
    // Changes fields of the cached device under the store's lock, in memory
    // only; false for an unknown id. `change` writes just what the caller
    // found out and calls out to nothing: no host, module, device or SQL.
    bool ChangeDevcInfo(long id, const std::function<void(Tarn_DeviceInfo&)>& change);
    // The device store's shared cursor, for the host's walk only.
    Tarn_DeviceInfo* GetFirstDevInfo();
    Tarn_DeviceInfo* GetNextDevInfo();
    int GetDevCount();
    // Copies of the devices in id order: what walks inside the library use.
    std::vector<Tarn_DeviceInfo> devices();
    // The device list file of a folder: 0 done, -1 failed (see CDeviceInfoManager).
    int ExportDevicesDB(const QString& folder);
    int ImportDevicesDB(const QString& folder);

    // ----- Groups (DataCenterGroups.cpp) -----

    Tarn_DeviceGroupInfo* GetGroupInfo(long id);
    Tarn_DeviceGroupInfo* GetGroupInfoByName(const char* name);
    Tarn_DeviceGroupInfo* GetFirstGroupInfo();
    Tarn_DeviceGroupInfo* GetNextGroupInfo();
    std::vector<Tarn_DeviceGroupInfo> groups();
    // The new id (also in the record); -1 with the record's id -1 when the
    // name exists; -1 when the store refused. Adds of one name at once take
    // it once: the look-up and the insert run under the name lock.
    long AddGroupInfo(Tarn_DeviceGroupInfo* group);
    bool EditGroupInfo(long id, Tarn_DeviceGroupInfo* group);
    bool DelGroupInfo(long id);

    // ----- Device and channel states (DataCenterStates.cpp) -----

    DEV_STATUS GetDevStatus(long id) const;
    void SetDevStatus(long id, DEV_STATUS status);
    void DelDevStatus(long id);
    bool GetChnStatus(const std::string& key, __CHANEL_STATUS& out) const;
    void SetChnStatus(const std::string& key, __CHANEL_STATUS status);
    // Sets the state on every channel entry of the device.
    void SetDevChanStatus(long id, __CHANEL_STATUS status);

    int GetDevAccTalkFormat(unsigned long id, TQ_TALKFORMAT_LIST& out) const;
    int SetDevAccTalkFormat(unsigned long id, const TQ_TALKFORMAT_LIST& formats);
    // The device's first talk format, whatever the coding type: 0, or -1.
    int GetDevTalkTypeInfo(unsigned long id, TQ_TALK_CODING_TYPE type, TQ_TALKDECODE_INFO& out) const;
    int GetDevChannelName(unsigned long id, TQ_CHANNELNAME_CFG& out) const;
    int SetDevChannelName(unsigned long id, const TQ_CHANNELNAME_CFG& names);
    // The kept split of an online device, else 0.
    int GetDisplaySplit(unsigned long id) const;
    void SetDisplaySplit(unsigned long id, int split);

    int SetLocalRecord(const std::string& key, bool on);
    bool GetLocalRecord(const std::string& key) const;
    // A walk of the window options in key order on one shared cursor: 0 and
    // the entry, -1 at the end.
    int GetFirstLocalRecord(bool& on, std::string& key);
    int GetNextLocalRecord(bool& on, std::string& key);

    // ----- Devices found on the LAN (DataCenterLan.cpp) -----

    // Records a found device under "<serial>_<MAC>"; a stored device of that
    // key and vendor takes the found address and port (EditDevInfo), and is
    // queued for login when Local/autoConnectDevice is on and it is not
    // online. The LAN lock is held for the maps only.
    void MapLocalDevice(const char* key, const Tarn_LanDeviceInfo& device);
    // 1 found and copied, 0 not found, -1 null output.
    int FindLocalDevice(const char* key, Tarn_LanDeviceInfo* out);
    int FindLocalDeviceByIP(const char* address, Tarn_LanDeviceInfo* out);
    // As FindLocalDeviceByIP, and the entry found is taken out of the second
    // map, so that repeated calls give the other devices of that address.
    int FindLocalDeviceByIpEnableSameIp(const char* address, Tarn_LanDeviceInfo* out);
    int CountLocalDeviceAddr(const Tarn_LanDeviceInfo& device);
    int CountLocalDeviceSN(const char* serial);
    void ClearSearchDevice();
    void AddSearchDevice(const Tarn_LanDeviceInfo& device);
    int GetFirstSearchDevice(Tarn_LanDeviceInfo& out);
    int GetNestSearchDevice(Tarn_LanDeviceInfo& out);
    int GetSearchDeviceByIP(Tarn_LanDeviceInfo& inOut);
    // The host's automatic-address setting (Tarn_Client_SetAutoModifyIP),
    // kept for the host; the library does not act on it.
    void setAutoModifyIP(std::uint8_t flag) { m_autoModifyIP = flag; }

    // ----- Alarm settings (DataCenterAlarms.cpp) -----

    // "<application folder>/sound/<language>/<name of the type>.MP3".
    QString getCurrentLanguageSoundPath(int type) const;
    // 1 with `out` filled (defaults for a channel never set; an empty sound
    // file reads as the type's default sound); -2 null record.
    int getDeviceAlarmSettingConfig(long deviceId, int channel, AlarmSettings* out);
    // Stores the settings under the arguments' device and channel: 1 stored,
    // 0 not (the cache then keeps what it had), -1 null record.
    int setDeviceAlarmSettingConfig(long deviceId, int channel, const AlarmSettings* in);
    // Deletes the device's rows and cached settings.
    bool removeDeviceAlarmSettingConfigByID(long deviceId);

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
        // Which of them the host set since the user came (or before the
        // first user): a load keeps them rather than the file's values.
        std::array<bool, kDataPathCount> pathSetByHost{};
        bool captureTypeSetByHost = false;
        int fluencyLevel = kDefaultFluencyLevel;
        QString language = QStringLiteral("SimpChinese");
        bool tokenLogin = false;
        bool makeKeyFrame = true;
    };

    void fillAccountInfo();
    // Rewrites the folder settings of a user's config.ini that lie in `from`
    // or below it to lie in `to`.
    static void rewriteSettingsFolder(const QString& configFile, const QString& from, const QString& to);
    void installStoreReporters();
    void openUserStore();
    void releaseStores();
    void clearUserCaches();
    // Asks for the logout of each device with a login handle and waits for
    // their answers until one deadline; the results by device id, absent
    // where no answer came.
    std::map<long, std::optional<int>> logoutDevices(const std::vector<Tarn_DeviceInfo>& devices);
    void requestLogout(const Tarn_DeviceInfo& device);
    int renameUserFolder(const Tarn_UserInfo& old, const Tarn_UserInfo& renamed);
    // Queues a device for a P2P state query (login type 2) or, after a ping,
    // for the first or the secondary login round. Whether the ping answered.
    bool queueForLogin(const Tarn_DeviceInfo& device);
    // AddDevInfo's checks and insert, under the name lock: the new id, or
    // the refusal (-12, -13, -6, 0).
    long checkAndInsert(Tarn_DeviceInfo& device, bool checked);
    void bindToIdleWindow(long deviceId);
    // EditDevInfo; a change of a connection field asks for a reconnection
    // only when `reconnectOnChange`.
    int saveDevice(long id, const Tarn_DeviceInfo& device, bool reconnectOnChange);
    // Drops the talk formats, channel names and channel states of a device.
    void forgetDeviceCaches(long id);
    // Everything of a device whose row the store has deleted.
    void forgetRemovedDevice(long id);
    // Logs a device out for its removal, once its row is gone; when the
    // logout fails the row is put back. The logout's result, or none.
    std::optional<int> logoutForRemoval(const Tarn_DeviceInfo& device);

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

    mutable std::mutex m_userMutex;
    Tarn_UserInfo m_currentUser{};
    bool m_localAccount = false;
    std::mutex m_changeUserMutex; // one change of user or rename at a time

    std::mutex m_dataLoadMutex;
    std::atomic<bool> m_allDataRead{false};
    std::mutex m_loaderMutex; // guards starting and joining the loader
    std::unique_ptr<CMyThread> m_loader;

    std::mutex m_alarmLinkMutex;
    std::unique_ptr<XMLAlarmLink> m_alarmLink;
    std::unique_ptr<CXmlBackUpManager> m_backup;
    std::unique_ptr<CXmlBackupPeriodTimeManager> m_backupPeriod;

    static constexpr long kLogoutLimitMs = 5000;
    std::atomic<long> m_logoutLimitMs{kLogoutLimitMs};
    DeviceLogoutWaits m_logoutWaits;

    mutable std::mutex m_statusMutex;
    std::map<long, DEV_STATUS> m_devStatus;
    mutable std::mutex m_chnStatusMutex;
    std::map<std::string, __CHANEL_STATUS> m_chnStatus;
    mutable std::mutex m_talkFormatMutex;
    std::map<unsigned long, TQ_TALKFORMAT_LIST> m_talkFormats;
    mutable std::mutex m_channelNameMutex;
    std::map<unsigned long, TQ_CHANNELNAME_CFG> m_channelNames;
    mutable std::mutex m_displaySplitMutex;
    std::map<unsigned long, int> m_displaySplit;
    mutable std::mutex m_windowOptionMutex;
    std::map<std::string, Camera_Monitor_Option> m_windowOptions;
    std::optional<std::string> m_windowOptionCursor;

    std::mutex m_bindMutex; // one new device binds a window at a time
    // The name lock: a group or device add looks its name up and inserts it
    // under it, so two adds of one name never both find it free.
    std::mutex m_nameMutex;

    std::mutex m_lanMutex;
    std::map<std::string, Tarn_LanDeviceInfo> m_lanFound;   // every device ever found
    std::map<std::string, Tarn_LanDeviceInfo> m_lanUntaken; // the same, less those handed out by address
    std::atomic<std::uint8_t> m_autoModifyIP{0};
    std::mutex m_searchMutex;
    std::vector<Tarn_LanDeviceInfo> m_searchList;
    std::size_t m_searchCursor = 0;
};
