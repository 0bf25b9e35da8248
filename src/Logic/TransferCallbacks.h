#pragma once

// The ends of the file transfers that configuration types 346 (alarm
// voice), 365 (configuration export) and 366 (configuration import) start.
// The device SDK calls each once, on its callback thread; each becomes
// notification 16 or 17 to the application. `module` is the process that
// receives the configuration module's notifications (the module's parent).

namespace tarn::configure {

// Export: result 1 when the SDK reports the file written (100), else 0.
void cbRecvMutilTransData(long loginHandle, int channel, int bytes, int result, void* module);
// Import: 1 taken, -100 refused as a file the device does not take, else 0.
void cbSendMutilTransData(long loginHandle, int result, int code, char* detail, void* module);
// Alarm voice: 1 taken, -3 broken, the device's code negated when refused, else -1.
void RecordSendCallBack(long loginHandle, int result, int code, char* detail, void* module);

} // namespace tarn::configure
