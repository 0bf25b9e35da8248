#pragma once

// What the data store asks of the login module directly, on the caller's
// thread and without a message: queue a device for a login round or a P2P
// state query, or log it out and queue it again. The login module implements
// it beside CProcessBase; the router forwards to whichever module in the
// login slot does, and does nothing while none does.
class ILoginQueues {
public:
    virtual ~ILoginQueues() = default;

    // Each removes the device from the queues of its kind first, so a device
    // waits in one place only. No result.
    virtual void AddDeviceToLoginFirst(long deviceId) = 0;
    virtual void AddDeviceToLoginSecondary(long deviceId) = 0;
    virtual void AddDeviceToQueryP2PState(long deviceId) = 0;
    // Logs the device out, then queues it for a P2P state query (login type
    // 2) or the first login round.
    virtual void ReConnectDevice(long deviceId) = 0;
};
