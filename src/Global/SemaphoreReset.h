#pragma once

class QSemaphore;

// Takes every resource that `semaphore` has available at the call, waiting at
// most 100 ms for them. True when they were taken (also when there were
// none); false for a null semaphore or when they could not be had in time.
bool ResetSemaphore(QSemaphore* semaphore);
