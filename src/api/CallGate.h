#pragma once

// Holds what the exported functions use against the stop for the length of
// one call. Tarn_Client_UnInit closes the gate first, waits until every call
// that entered has left, and only then frees the pump, the modules, the
// handlers and the data store; a call that comes while the gate is closed is
// refused. So a call that races a stop either returns the not-started result
// or runs to its end against live state: none meets freed state.

namespace tarn::api {

// What one exported function needs of the library.
enum class Needs {
    // The running library: between Tarn_Client_Init and Tarn_Client_UnInit.
    Started,
    // The data store or the LAN services alone, which work before a start as
    // after a stop: anything but a stop under way.
    NotStopping,
};

// One exported call for as long as it lives. Test it before touching
// anything: false means the call must return its not-started result.
class Call {
public:
    explicit Call(Needs needs = Needs::Started);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    explicit operator bool() const { return m_admitted; }

private:
    bool m_admitted;
};

// At the end of Tarn_Client_Init: the pump exists, calls may enter.
void markStarted();
// At the start of Tarn_Client_UnInit: refuses every new call.
void closeForStop();
// Waits until the calls that entered before the close have left, calling
// `cancel` at once and again every short while as long as any remains: a
// call that was admitted before the close may start its wait after a cancel.
void waitForCallsInFlight(void (*cancel)());
// At the end of Tarn_Client_UnInit: the library is stopped, and the calls
// that work without it are admitted again.
void markStopped();

} // namespace tarn::api
