#pragma once

// Device connections: how stored devices are brought online. A device's
// login results reach the host as (TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT).

#include "TarnExport.h"

// Checks the link of every stored device once, on a thread of the library:
// devices reached by address are pinged (up to 200 ms each) and queued for
// login, first those that answered; devices reached by cloud serial have
// their online state asked of the P2P server, from then on about every 10 s
// while any is offline, and are logged in once online. A check that is still
// running is not started again. Does nothing when Local/autoConnectDevice is
// false. Returns at once: 1; -1 the library not started.
TARN_API int Tarn_Client_StartCheckDevLink(void);
