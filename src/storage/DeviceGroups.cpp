#include "Global/Log.h"
#include "storage/DeviceColumns.h"
#include "storage/DeviceStore.h"
#include "storage/GroupRows.h"
#include "storage/StoreErrors.h"
#include "storage/TextFields.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstring>

using namespace tarn::storage;

bool CDeviceInfoManager::insertGroup(Tarn_DeviceGroupInfo* group)
{
    if (!group)
        return false;
    if (isCloud()) {
        // The id is chosen and taken under one lock, so that two groups
        // added at once never get the same one.
        auto lock = m_groups.lock();
        long id = static_cast<long>(m_groups.size()) + 1;
        while (m_groups.find(id))
            ++id;
        group->ID = id;
        m_groups.insert(id, *group);
        return true;
    }
    long id = 0;
    {
        SqlSession db = session();
        const QSqlQuery insert
            = db.exec(QStringLiteral("INSERT INTO Groups(Name) VALUES(?)"), {fieldText(group->Name)});
        if (!succeeded(insert))
            return false;
        id = static_cast<long>(insert.lastInsertId().toLongLong());
    }
    auto lock = m_groups.lock();
    group->ID = id;
    m_groups.insert(id, *group);
    return true;
}

bool CDeviceInfoManager::updateGroup(long id, Tarn_DeviceGroupInfo* group)
{
    if (!group || !m_groups.find(id))
        return false;
    // Group 0 lives in memory alone, so its new name has no row to go to.
    if (!isCloud() && id != kTarnDefaultGroupId) {
        QElapsedTimer timer;
        timer.start();
        SqlSession db = session();
        const QSqlQuery update = db.exec(QStringLiteral("UPDATE Groups SET Name=? WHERE ID=?"),
            {fieldText(group->Name), QVariant::fromValue<qlonglong>(id)});
        qCDebug(lcStore) << "updateGroup after" << timer.elapsed();
        if (!succeeded(update) || update.numRowsAffected() != 1)
            return false;
    }
    auto lock = m_groups.lock();
    Tarn_DeviceGroupInfo* cached = m_groups.find(id);
    if (!cached)
        return false;
    *cached = *group;
    return true;
}

bool CDeviceInfoManager::removeGroup(long id)
{
    if (id == kTarnDefaultGroupId || !m_groups.find(id))
        return false;
    if (!isCloud()) {
        SqlSession db = session();
        if (!deleteGroupRow(db, id))
            return false;
    }
    return m_groups.take(id) != nullptr;
}

int CDeviceInfoManager::selectGroup(long id, Tarn_DeviceGroupInfo* group)
{
    if (!group)
        return -1;
    if (isCloud())
        return 0;
    SqlSession db = session();
    QSqlQuery row
        = db.exec(QStringLiteral("SELECT * FROM Groups WHERE ID=?"), {QVariant::fromValue<qlonglong>(id)});
    if (row.next()) {
        group->ID = id;
        setField(group->Name, row.value(1).toString());
    }
    return 1;
}

Tarn_DeviceGroupInfo* CDeviceInfoManager::getGroupInfo(long id) { return m_groups.find(id); }

Tarn_DeviceGroupInfo* CDeviceInfoManager::getGroupInfoByName(const char* name)
{
    if (!name)
        return nullptr;
    const QByteArray wanted(name);
    auto lock = m_groups.lock();
    Tarn_DeviceGroupInfo* last = nullptr;
    for (Tarn_DeviceGroupInfo* group : m_groups.values()) {
        if (fieldBytes(group->Name) == wanted)
            last = group;
    }
    return last;
}

int CDeviceInfoManager::groupCount() const { return static_cast<int>(m_groups.size()); }

std::vector<Tarn_DeviceGroupInfo> CDeviceInfoManager::groups() const { return m_groups.copies(); }

Tarn_DeviceGroupInfo* CDeviceInfoManager::GetFirstGroupInfo() { return m_groups.first(); }

Tarn_DeviceGroupInfo* CDeviceInfoManager::GetNextGroupInfo() { return m_groups.next(); }

bool CDeviceInfoManager::readAllGroupsFromDB()
{
    std::optional<std::vector<Tarn_DeviceGroupInfo>> rows;
    {
        SqlSession db = session();
        rows = readGroupRows<Tarn_DeviceGroupInfo>(db);
    }
    if (!rows) {
        writeStoreLog(QStringLiteral("read all groups from db failed, select* from groups err"));
        return false;
    }
    auto lock = m_groups.lock();
    resetGroupsToDefault();
    for (const Tarn_DeviceGroupInfo& group : *rows)
        m_groups.insert(static_cast<long>(group.ID), group);
    return true;
}
