#include "cloud/CryptoLock.h"

std::mutex& cloudCryptoMutex()
{
    static std::mutex mutex;
    return mutex;
}
