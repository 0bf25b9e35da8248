#pragma once

// How the configuration module carries out the operation a configuration
// type selects: one row per operation (ConfigOperationCalls.cpp), most of
// them generated from the session's member lists. An operation without a
// row is not offered: a read of it reports 0, a write -25.

#include "connection/ConfigTypeTable.h"

#include <cstddef>
#include <span>

class CConfigureMdl;
class CDeviceConfigSession;

namespace tarn::configure {

struct ConfigCall {
    CConfigureMdl& module;
    CDeviceConfigSession& session;
    const config::ConfigTypeDescriptor& row;
    long deviceId;
    int channel;
    void* record;      // the module's copy, or the caller's buffer where the type has no record
    std::size_t bytes; // of `record`
    int extra;         // the request's further number (alarm input, search protocol)
};

using ConfigInvoke = int (*)(ConfigCall& call);

struct InvokerRow {
    config::ConfigOp op;
    ConfigInvoke invoke;
};

// The operation's function, or nullptr when it has none.
ConfigInvoke findInvoker(config::ConfigOp op);

} // namespace tarn::configure
