#pragma once

#include <mutex>

// Guards what every cloud signature and AES text shares: the signing object's
// last time-stamp text, the process-wide time-stamp counter and the AES
// round-key table. Held from signing to the last encrypted block of a request,
// never across its network wait.
std::mutex& cloudCryptoMutex();
