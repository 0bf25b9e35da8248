#pragma once

#include <cstdint>

// What a tour does to the live windows. The live-view handler provides it;
// every call returns at once (the live-view module carries it out).
class TourWindows {
public:
    virtual ~TourWindows() = default;

    // Closes live video in the window (keep flag false, user source 0).
    virtual void closeWindow(int window) = 0;
    // Opens live video of the device channel in the window, replacing what it
    // shows, for a tour: sub type 1, both flags set, user source 0.
    virtual void openWindow(std::int64_t deviceId, int channel, int window, int stream) = 0;
    // Closes live video in every live window 0 to 255.
    virtual void closeAllWindows() = 0;
};
