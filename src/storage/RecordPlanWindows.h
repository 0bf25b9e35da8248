#pragma once

// What the record-plan store asks of other components when slots change:
// the live view closes and opens the recording windows, the data store
// reloads its device list. They install these; until then each action is
// only written to the tarn.store log category. The actions are called on the
// host's thread that changed the slots, with no lock of the store held.

#include <cstdint>
#include <functional>

namespace tarn::storage {

struct RecordPlanWindowActions {
    // Closes the live window (keep flag false, user source 0).
    std::function<void(int window)> closeWindow;
    // Opens live video of the device channel in the window, replacing what it
    // shows: stream type 1, sub type 1, first flag set, second clear, user source 0.
    std::function<void(std::int64_t deviceId, int channel, int window)> openWindow;
    // Reloads the data store's device list from its database.
    std::function<void()> reloadDeviceList;
};

void setRecordPlanWindowActions(RecordPlanWindowActions actions);

} // namespace tarn::storage
