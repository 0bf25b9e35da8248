#pragma once

// The live-view handler as the record-plan store's window actions (closing
// and opening the recording windows of changed slots, and the data store's
// reload of its device list) and as the live-view session's closer of a
// window it takes over. Installed while the library runs.
namespace tarn::handler {

void installRecordPlanWindowActions();
void clearRecordPlanWindowActions();

} // namespace tarn::handler
