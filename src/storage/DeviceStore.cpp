#include "storage/DeviceStore.h"

#include "Global/Singleton.h"
#include "storage/DeviceColumns.h"
#include "storage/GroupRows.h"
#include "storage/StoreErrors.h"
#include "storage/TextFields.h"

#include <QSqlQuery>

using namespace tarn::storage;

std::atomic<int> CDeviceInfoManager::m_deviceSource{0};

namespace {

tarn::SingletonSlot<CDeviceInfoManager> g_instance;

unsigned char* newStatusBlock() { return new unsigned char[kTarnDeviceStatusBlockSize](); }

void freeStatusBlock(Tarn_DeviceInfo& device)
{
    delete[] device.StatusBlock;
    device.StatusBlock = nullptr;
}

} // namespace

CDeviceInfoManager* CDeviceInfoManager::Instance()
{
    return g_instance.get([] { return new CDeviceInfoManager(); });
}

void CDeviceInfoManager::Uninstance() { g_instance.reset(); }

CDeviceInfoManager::CDeviceInfoManager()
    : SqlStore("devices", "devices.db")
{
    resetGroupsToDefault();
}

CDeviceInfoManager::~CDeviceInfoManager()
{
    m_devices.forEachOwned([](Tarn_DeviceInfo& device) { freeStatusBlock(device); });
}

bool CDeviceInfoManager::reopen(const QString& folder)
{
    for (Tarn_DeviceInfo* device : m_devices.takeAll())
        retireDevice(device);
    m_groups.takeAll();
    if (isCloud()) {
        close();
        resetGroupsToDefault();
        return true;
    }
    if (open(folder))
        return true;
    writeStoreLog(QStringLiteral("database devices open failed, last error = %1").arg(openError()));
    return false;
}

bool CDeviceInfoManager::createTables(SqlSession& session)
{
    if (isCloud()) {
        writeStoreLog(QStringLiteral("Create devices table failed, account type is not Account_Local"));
        return true;
    }
    return ensureTable(session, kDevicesTable, kDeviceColumns) != TableState::Unusable
        && ensureTable(session, kGroupsTable, kGroupColumns) != TableState::Unusable;
}

void CDeviceInfoManager::resetGroupsToDefault()
{
    auto lock = m_groups.lock();
    m_groups.takeAll();
    Tarn_DeviceGroupInfo group{};
    group.ID = kTarnDefaultGroupId;
    setField(group.Name, QByteArray(kTarnDefaultGroupName));
    m_groups.insert(group.ID, group);
}

void CDeviceInfoManager::retireDevice(Tarn_DeviceInfo* device)
{
    auto lock = m_devices.lock();
    device->Removed = 1;
}

long CDeviceInfoManager::freeDeviceId() const
{
    long id = static_cast<long>(m_devices.size()) + 1;
    while (m_devices.find(id))
        ++id;
    return id;
}

bool CDeviceInfoManager::insertDevice(Tarn_DeviceInfo* device, bool nameIsUnique)
{
    Q_UNUSED(nameIsUnique) // the new row's id comes from the database, not from a search by name
    if (!device)
        return false;
    writeStoreLog(QStringLiteral("database insert device, type = %1").arg(m_deviceSource.load()));
    long id = 0;
    if (!isCloud()) {
        SqlSession db = session();
        const QSqlQuery insert
            = db.exec(insertSql(kDevicesTable, kDeviceValueColumns), deviceRowValues(*device));
        writeStoreLog(
            QStringLiteral("account local: database insert device, result = %1").arg(succeeded(insert)));
        if (!succeeded(insert))
            return false;
        id = static_cast<long>(insert.lastInsertId().toLongLong());
    }
    auto lock = m_devices.lock();
    if (isCloud())
        id = freeDeviceId();
    device->ID = id;
    Tarn_DeviceInfo copy = *device;
    copy.Removed = 0;
    copy.UseCount = 1;
    copy.StatusBlock = newStatusBlock();
    m_devices.insert(id, copy);
    return true;
}

bool CDeviceInfoManager::updateDevice(Tarn_DeviceInfo* device)
{
    if (!device)
        return false;
    const long id = static_cast<long>(device->ID);
    Tarn_DeviceInfo snapshot;
    {
        auto lock = m_devices.lock();
        Tarn_DeviceInfo* cached = m_devices.find(id);
        if (!cached)
            return false;
        device->UseCount = cached->UseCount;
        snapshot = *device;
    }
    if (!isCloud()) {
        QVariantList values = deviceRowValues(snapshot);
        values << QVariant::fromValue<qlonglong>(id);
        SqlSession db = session();
        const QSqlQuery update = db.exec(updateSql(kDevicesTable, kDeviceValueColumns, "ID=?"), values);
        if (!succeeded(update) || update.numRowsAffected() != 1)
            return false;
    }
    auto lock = m_devices.lock();
    Tarn_DeviceInfo* cached = m_devices.find(id);
    if (cached && cached != device)
        copyStoredDeviceFields(snapshot, *cached);
    return cached != nullptr;
}

bool CDeviceInfoManager::changeDevice(long id, const std::function<void(Tarn_DeviceInfo&)>& change)
{
    auto lock = m_devices.lock();
    Tarn_DeviceInfo* cached = m_devices.find(id);
    if (!cached)
        return false;
    change(*cached);
    return true;
}

std::optional<Tarn_DeviceInfo> CDeviceInfoManager::copyOf(const Tarn_DeviceInfo* cached) const
{
    auto lock = m_devices.lock();
    if (!cached)
        return std::nullopt;
    return *cached;
}

bool CDeviceInfoManager::removeDevice(long id)
{
    if (!deleteDeviceRow(id))
        return false;
    forgetDevice(id);
    return true;
}

bool CDeviceInfoManager::deleteDeviceRow(long id)
{
    if (isCloud())
        return true;
    SqlSession db = session();
    return db.run(QStringLiteral("DELETE FROM Devices WHERE ID=?"), {QVariant::fromValue<qlonglong>(id)});
}

bool CDeviceInfoManager::restoreDeviceRow(const Tarn_DeviceInfo& device)
{
    if (isCloud())
        return true;
    QVariantList values{QVariant::fromValue<qlonglong>(device.ID)};
    values += deviceRowValues(device);
    SqlSession db = session();
    return db.run(insertSql(kDevicesTable, kDeviceColumns), values);
}

void CDeviceInfoManager::forgetDevice(long id)
{
    auto lock = m_devices.lock();
    Tarn_DeviceInfo* device = m_devices.take(id);
    if (!device)
        return;
    device->Removed = 1;
    if (device->UseCount-- <= 1)
        freeStatusBlock(*device);
}

int CDeviceInfoManager::selectDevice(long id, Tarn_DeviceInfo* device)
{
    if (!device)
        return -1;
    if (isCloud())
        return 0;
    SqlSession db = session();
    QSqlQuery row
        = db.exec(QStringLiteral("SELECT * FROM Devices WHERE ID=?"), {QVariant::fromValue<qlonglong>(id)});
    if (row.next())
        readDeviceRow(row, *device);
    return 1;
}

bool CDeviceInfoManager::readAllDevicesFromDB()
{
    std::vector<Tarn_DeviceInfo> rows;
    {
        SqlSession db = session();
        QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM Devices"));
        if (!succeeded(query)) {
            writeStoreLog(QStringLiteral("read all devices from db failed, select* from devices error"));
            return false;
        }
        while (query.next()) {
            Tarn_DeviceInfo device{};
            readDeviceRow(query, device);
            rows.push_back(device);
        }
    }
    writeStoreLog(QStringLiteral("real all devices from db, query size = %1").arg(rows.size()));

    auto lock = m_devices.lock();
    std::vector<long> seen;
    for (const Tarn_DeviceInfo& row : rows) {
        const long id = static_cast<long>(row.ID);
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            continue; // a row that comes twice under one id keeps the first
        seen.push_back(id);
        if (Tarn_DeviceInfo* cached = m_devices.find(id)) {
            copyStoredDeviceFields(row, *cached); // login state stays
            continue;
        }
        Tarn_DeviceInfo* added = m_devices.insert(id, row);
        added->StatusBlock = newStatusBlock();
    }
    for (const long id : m_devices.keys()) {
        if (std::find(seen.begin(), seen.end(), id) == seen.end())
            retireDevice(m_devices.take(id));
    }
    return true;
}
