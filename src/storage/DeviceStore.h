#pragma once

#include "TarnDevice.h"
#include "storage/OrderedCache.h"
#include "storage/SqlStore.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// The operator's device list and device groups. Both live in memory as
// caches of heap records that the rest of the library reaches by address;
// for a local account they are mirrored in "devices.db" of the user's data
// folder, for a cloud account they stay in memory only.
//
// A device record that leaves the list (removal, reload, change of user) is
// never freed while the store lives: it gets Removed = 1 and stays readable
// for whoever still holds its address. Its fields change under the cache's
// lock at any time (updateDevice, changeDevice), so a holder of an address
// reads through copyOf and writes through changeDevice, never through the
// address itself (devices() hands out copies).
//
// Results: the bool operations give true only when the database (for a local
// account) took the change; on false the caches are as they were.
class CDeviceInfoManager : public tarn::storage::SqlStore {
public:
    static CDeviceInfoManager* Instance();
    static void Uninstance();

    // The current user's account type: 0 local, any other value cloud. The
    // data store sets it with the user; reopen() and every write read it anew.
    static std::atomic<int> m_deviceSource;

    CDeviceInfoManager();
    ~CDeviceInfoManager() override;

    // Starts over on a user's data folder: every cached device is retired,
    // the caches are emptied, and for a local account "<folder>/devices.db"
    // is opened (a failure is reported and the store stays closed). For a
    // cloud account no database is opened and group 0 alone is cached.
    bool reopen(const QString& folder);

    // Devices. insertDevice writes the new id into the record and caches a
    // copy with use counter 1 and its own zeroed status block. The id of a
    // cloud account's device is the count + 1, stepped up until free.
    bool insertDevice(Tarn_DeviceInfo* device, bool nameIsUnique);
    // Copies the record's stored fields (those of the row) over the cached
    // device of its ID and rewrites the row; what only a login writes (its
    // handles, results and abilities) stays as the cache has it, so a login
    // running meanwhile loses nothing. The caller's record gets the cached use
    // counter. False for an unknown id or a failed statement.
    bool updateDevice(Tarn_DeviceInfo* device);
    // Changes fields of the cached device of the id under the cache's lock,
    // in memory only: false for an unknown id. `change` must call out to
    // nothing (no SQL, host or module).
    bool changeDevice(long id, const std::function<void(Tarn_DeviceInfo&)>& change);
    // A copy of a record the cache handed out, taken under its lock; none for null.
    std::optional<Tarn_DeviceInfo> copyOf(const Tarn_DeviceInfo* cached) const;
    // Drops the device from the list: Removed = 1, use counter lowered, its
    // status block freed when the counter was 1 or less. True also for an
    // id that is not cached; false when the row could not be deleted.
    bool removeDevice(long id);
    // removeDevice in two steps, for a removal that has more to do between
    // them: the row alone (false when the database refused, nothing
    // changed), then the cached record. restoreDeviceRow writes the row of a
    // device back under its own id when the removal cannot go on.
    bool deleteDeviceRow(long id);
    bool restoreDeviceRow(const Tarn_DeviceInfo& device);
    void forgetDevice(long id);
    // -1 null record, 0 cloud account, 1 otherwise (filled when a row exists).
    int selectDevice(long id, Tarn_DeviceInfo* device);

    // Groups. Group 0 "Default Group" is never stored and cannot be removed.
    bool insertGroup(Tarn_DeviceGroupInfo* group);
    bool updateGroup(long id, Tarn_DeviceGroupInfo* group);
    bool removeGroup(long id);
    int selectGroup(long id, Tarn_DeviceGroupInfo* group);

    // Lookups return the cached record or null; see the class comment.
    Tarn_DeviceInfo* getDeviceInfo(long id);
    Tarn_DeviceInfo* getDeviceInfoByName(const QString& name);
    Tarn_DeviceInfo* getDeviceInfoByNameAndId(const QString& name, long id);
    Tarn_DeviceInfo* getDeviceInfoByIPAndPort(const QString& address, int port);
    Tarn_DeviceInfo* getDeviceInfoByIP(const QString& address);
    Tarn_DeviceInfo* getDeviceInfoByCloudID(const QString& cloudId, int loginType);
    Tarn_DeviceInfo* getDeviceInfoByID(const QString& serialAndMac);
    Tarn_DeviceInfo* getVeskDeviceInfoByLoginID(long loginId);
    Tarn_DeviceInfo* getYuShiDeviceInfoByLoginID(long loginId);
    Tarn_DeviceInfo* getDeviceInfoByLoginID(long loginId);
    Tarn_DeviceInfo* getDeviceInfoByUpgradeLoginID(long loginId);
    Tarn_DeviceInfo* getDeviceInfoByIndex(int n);
    int deviceIndex(long id);
    int deviceCount() const;
    // Copies of the cached devices in id order, for walks inside the library.
    std::vector<Tarn_DeviceInfo> devices() const;

    Tarn_DeviceGroupInfo* getGroupInfo(long id);
    Tarn_DeviceGroupInfo* getGroupInfoByName(const char* name);
    int groupCount() const;
    std::vector<Tarn_DeviceGroupInfo> groups() const;

    // The host's walks, on one shared cursor per cache.
    Tarn_DeviceInfo* GetFirstDevInfo();
    Tarn_DeviceInfo* GetNextDevInfo();
    Tarn_DeviceGroupInfo* GetFirstGroupInfo();
    Tarn_DeviceGroupInfo* GetNextGroupInfo();

    // Loads the tables. A device already cached is refreshed in place, so its
    // login handles and counters survive; a cached device without a row
    // leaves the list. False, with the caches as they were, when the table
    // cannot be read.
    bool readAllDevicesFromDB();
    bool readAllGroupsFromDB();

    // The device list file "<folder>/devices.backup" (docs/device-list-file.md).
    // Export: 0 written, -1 not written (an existing file is left as it was),
    // also when the device table cannot be read. Import: 0 processed, -1 the
    // file is missing or unreadable, the device table cannot be read (no
    // database open) or the transaction did not commit. The import
    // adds rows to the table in one transaction; it neither empties the table
    // nor reloads the cache.
    int ExportDeviceDB(QString folder);
    int ImportDeviceDB(QString folder);

protected:
    bool createTables(tarn::storage::SqlSession& session) override;

private:
    bool isCloud() const { return m_deviceSource.load() != 0; }
    Tarn_DeviceInfo* findDevice(const std::function<bool(const Tarn_DeviceInfo&)>& predicate);
    void retireDevice(Tarn_DeviceInfo* device);
    void resetGroupsToDefault();
    long freeDeviceId() const;

    tarn::storage::OrderedCache<long, Tarn_DeviceInfo> m_devices;
    tarn::storage::OrderedCache<long, Tarn_DeviceGroupInfo> m_groups;
};
