// Window actions of slot changes: slot n is recorded in live window n - 1.
#include "storage/RecordPlanWindows.h"

#include "Global/Log.h"
#include "storage/RecordPlanPrivate.h"
#include "storage/StoreHook.h"

#include <algorithm>
#include <vector>

using namespace tarn::storage;

namespace {

StoreHook<RecordPlanWindowActions>& actionsHook()
{
    static StoreHook<RecordPlanWindowActions> hook;
    return hook;
}

int windowOfSlot(std::int64_t slotId) { return static_cast<int>(slotId - 1); }

bool isSlotId(std::int64_t id) { return id >= 1 && id <= kTarnRecordPlanSlots; }

void closeWindow(int window)
{
    const auto actions = actionsHook().get();
    if (actions && actions->closeWindow)
        actions->closeWindow(window);
    else
        qCDebug(lcStore) << "record plan: no live view to close window" << window;
}

void openWindow(const tagTarn_RecordPlanDevice& slot)
{
    const int window = windowOfSlot(slot.ID);
    const auto actions = actionsHook().get();
    if (actions && actions->openWindow)
        actions->openWindow(slot.DeviceID, slot.RecordChannel, window);
    else
        qCDebug(lcStore) << "record plan: no live view to open window" << window;
}

void reloadDeviceList()
{
    const auto actions = actionsHook().get();
    if (actions && actions->reloadDeviceList)
        actions->reloadDeviceList();
    else
        qCDebug(lcStore) << "record plan: no device list to reload";
}

} // namespace

namespace tarn::storage {

void setRecordPlanWindowActions(RecordPlanWindowActions actions) { actionsHook().set(std::move(actions)); }

} // namespace tarn::storage

void CRecordPlanManager::DealDevicesInfoByReadAllAgain(
    tagTarn_RecordPlanDevice* old, tagTarn_RecordPlanDevice* now)
{
    if (!old)
        return;
    const bool sameDevice = now && now->DeviceID == old->DeviceID;
    if (sameDevice && now->RecordChannel == old->RecordChannel)
        return;
    closeWindow(windowOfSlot(old->ID));
    if (sameDevice)
        openWindow(*now);
}

void CRecordPlanManager::DealDevicesAboutLoginAndLogout()
{
    std::vector<int> leaving;
    {
        std::lock_guard lock(d->deviceMutex);
        for (const auto& [id, slot] : d->slots) {
            if (!isSlotId(id))
                continue;
            const auto device = slot.DeviceID;
            const bool staged = std::any_of(d->staged.begin(), d->staged.end(),
                [device](const auto& entry) { return entry.second.DeviceID == device; });
            if (!staged)
                leaving.push_back(windowOfSlot(id));
        }
    }
    for (const int window : leaving)
        closeWindow(window);
    {
        std::lock_guard lock(d->deviceMutex);
        for (auto slot = d->slots.begin(); slot != d->slots.end();) {
            const auto staged = d->staged.find(slot->first);
            if (!isSlotId(slot->first)) {
                ++slot;
            } else if (staged == d->staged.end()) {
                slot = d->slots.erase(slot);
            } else {
                slot->second = staged->second;
                ++slot;
            }
        }
        d->staged.clear();
    }
    reloadDeviceList();
}

bool CRecordPlanManager::StageDevice(const tagTarn_RecordPlanDevice* record)
{
    if (!record || !isSlotId(record->ID))
        return false;
    std::lock_guard lock(d->deviceMutex);
    d->staged[record->ID] = *record;
    return true;
}
