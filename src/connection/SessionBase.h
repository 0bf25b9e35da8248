#pragma once

#include <string>

// What every device session carries: the key its owner files it under, the
// device it serves and two values that configuration sessions set to -1.
struct CSessionBase {
    std::string key;
    long devId = 0;
    int channel = -1;
    int second = -1;
};
