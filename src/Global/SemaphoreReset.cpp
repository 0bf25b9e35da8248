#include "Global/SemaphoreReset.h"

#include <QSemaphore>

namespace {
constexpr int kWaitMs = 100;
}

bool ResetSemaphore(QSemaphore* semaphore)
{
    if (semaphore == nullptr)
        return false;
    const int available = semaphore->available();
    return available == 0 || semaphore->tryAcquire(available, kWaitMs);
}
