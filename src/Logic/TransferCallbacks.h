#pragma once

// The ends of the file transfers that configuration types 346 (alarm
// voice), 365 (configuration export) and 366 (configuration import) start.
// The device SDK calls each once, on its callback thread; each becomes
// notification 16 or 17 to the application. `module` is the
// TransferReceiver the transfer was started with.

#include <mutex>

class CProcessBase;

namespace tarn::configure {

// Where the transfer callbacks deliver: the module root, from the start of
// the configuration module to its end. The device SDK is cleaned up after
// the module root is gone, and a transfer it ends then may still call back:
// such a call does nothing.
class TransferReceiver {
public:
    static TransferReceiver& instance();

    void open(CProcessBase* root);
    // Once it returns no callback reaches the root; it waits for one that does.
    void close();
    // Runs `deliver` with the root while the receiver is open; `close` waits for it.
    template <class Deliver> void pass(Deliver&& deliver)
    {
        std::lock_guard lock(m_mutex);
        if (m_root != nullptr)
            deliver(*m_root);
    }

private:
    std::mutex m_mutex;
    CProcessBase* m_root = nullptr;
};

// Export: result 1 when the SDK reports the file written (100), else 0.
void cbRecvMutilTransData(long loginHandle, int channel, int bytes, int result, void* module);
// Import: 1 taken, -100 refused as a file the device does not take, else 0.
void cbSendMutilTransData(long loginHandle, int result, int code, char* detail, void* module);
// Alarm voice: 1 taken, -3 broken, the device's code negated when refused, else -1.
void RecordSendCallBack(long loginHandle, int result, int code, char* detail, void* module);

} // namespace tarn::configure
