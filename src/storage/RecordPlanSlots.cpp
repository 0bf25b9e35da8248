// The slots of the plan: table Devices and its in-memory copy.
#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "TarnInit.h"
#include "storage/RecordPlanPrivate.h"
#include "storage/TextFields.h"

#include <algorithm>

using namespace tarn::storage;

namespace {

bool isAssigned(const tagTarn_RecordPlanDevice& slot) { return slot.DeviceID >= 1; }

bool recordsChannel(const tagTarn_RecordPlanDevice& slot, long deviceId, int channel)
{
    return slot.DeviceID == deviceId && slot.RecordChannel == channel;
}

bool readsPlan(int clientType)
{
    return clientType == TarnClientType_Arden || clientType == TarnClientType_RecordPlan;
}

} // namespace

bool CRecordPlanManager::Private::writeSlot(tagTarn_RecordPlanDevice& record, SlotWriter write)
{
    std::optional<tagTarn_RecordPlanDevice> stored;
    {
        SqlSession session = db.session();
        if (!inTransaction(session, [&] { return (stored = write(session, record)).has_value(); }))
            return false;
    }
    record.ID = stored->ID;
    std::lock_guard lock(deviceMutex);
    slots[stored->ID] = *stored;
    return true;
}

bool CRecordPlanManager::insertDevice(tagTarn_RecordPlanDevice* record)
{
    return record && d->writeSlot(*record, &writeSlotRow);
}

bool CRecordPlanManager::updateDevice(tagTarn_RecordPlanDevice* record)
{
    return record && d->writeSlot(*record, &updateSlotRow);
}

bool CRecordPlanManager::removeDevice(tagTarn_RecordPlanDevice* record)
{
    if (!record)
        return false;
    {
        SqlSession db = d->db.session();
        if (!deleteSlotRows(db, record->DeviceID, record->RecordChannel))
            return false;
    }
    std::lock_guard lock(d->deviceMutex);
    const auto slot = d->slots.find(record->ID);
    if (slot != d->slots.end() && recordsChannel(slot->second, record->DeviceID, record->RecordChannel))
        d->slots.erase(slot);
    return true;
}

bool CRecordPlanManager::readAllDevices()
{
    const int clientType = CDataCenter::Instance()->GetClientType();
    if (!readsPlan(clientType)) {
        std::lock_guard lock(d->deviceMutex);
        d->slots.clear();
        return true;
    }
    std::optional<std::vector<tagTarn_RecordPlanDevice>> rows;
    {
        SqlSession db = d->db.session();
        rows = selectSlotRows(db, {});
    }
    if (!rows)
        return false;
    std::map<std::int64_t, tagTarn_RecordPlanDevice> fresh;
    for (const tagTarn_RecordPlanDevice& row : *rows) {
        fresh.emplace(row.ID, row);
        if (clientType == TarnClientType_RecordPlan)
            qCDebug(lcStore).noquote()
                << "record plan slot:" << fieldText(row.Address) << row.DeviceID << row.RecordChannel;
    }
    std::lock_guard lock(d->deviceMutex);
    d->slots.swap(fresh);
    return true;
}

int CRecordPlanManager::getAllRecordPlanDevices(tagTarn_RecordPlanDevice* out, int)
{
    if (!out)
        return 0;
    std::lock_guard lock(d->deviceMutex);
    int count = 0;
    for (const auto& [id, slot] : d->slots) {
        if (count == kTarnRecordPlanSlots)
            break;
        if (isAssigned(slot))
            out[count++] = slot;
    }
    return count;
}

bool CRecordPlanManager::isExistingDeviceOnRecordPlanByID(long deviceId, int source)
{
    if (source == Tarn_RecordPlanFromMemory) {
        std::lock_guard lock(d->deviceMutex);
        return std::any_of(d->slots.begin(), d->slots.end(),
            [deviceId](const auto& entry) { return entry.second.DeviceID == deviceId; });
    }
    if (source != Tarn_RecordPlanFromDatabase)
        return false;
    SqlSession db = d->db.session();
    const auto rows = selectSlotRows(db, {deviceId, std::nullopt}, 1);
    return rows && !rows->empty();
}

int CRecordPlanManager::isDeviceChannelNeedRecordByDeviceIDandChannel(long deviceId, int channel, int source)
{
    if (source == Tarn_RecordPlanFromMemory) {
        std::lock_guard lock(d->deviceMutex);
        for (const auto& [id, slot] : d->slots) {
            if (recordsChannel(slot, deviceId, channel))
                return static_cast<int>(id);
        }
        return 0;
    }
    if (source != Tarn_RecordPlanFromDatabase)
        return 0;
    SqlSession db = d->db.session();
    const auto rows = selectSlotRows(db, {deviceId, channel}, 1);
    return rows && !rows->empty() ? static_cast<int>(rows->front().ID) : 0;
}

bool CRecordPlanManager::getStreamTypeByDeviceIDandChannel(long deviceId, int channel)
{
    std::lock_guard lock(d->deviceMutex);
    const auto last = std::find_if(d->slots.rbegin(), d->slots.rend(),
        [&](const auto& entry) { return recordsChannel(entry.second, deviceId, channel); });
    return last != d->slots.rend() && last->second.StreamType > 0;
}

bool CRecordPlanManager::removeRecordPlanTimeByID(long deviceId)
{
    std::vector<std::pair<std::int64_t, std::int32_t>> noted; // slot id, channel
    {
        std::lock_guard lock(d->deviceMutex);
        for (const auto& [id, slot] : d->slots) {
            if (slot.DeviceID == deviceId)
                noted.emplace_back(id, slot.RecordChannel);
        }
    }
    bool cleared = false;
    {
        SqlSession db = d->db.session();
        cleared = inTransaction(db, [&] {
            for (const auto& [id, channel] : noted) {
                tagTarn_RecordPlanDevice empty{};
                empty.ID = id;
                empty.DeviceID = kTarnRecordPlanNoDevice;
                empty.RecordChannel = kTarnRecordPlanNoChannel;
                if (!writeSlotRow(db, empty) || !deleteTimeRows(db, deviceId, channel))
                    return false;
            }
            return true;
        });
    }
    const bool reloaded = readAllDevices();
    return cleared && reloaded;
}
