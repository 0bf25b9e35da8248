#pragma once

// The host record of a device log item.
#include "api/TarnDeviceInfo.h"
