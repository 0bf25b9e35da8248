#pragma once

#include "Global/DataCenterTypes.h"

#include <string>

// The application identity that signs cloud requests: the id and key travel as
// the headers "uuid" and "appKey"; the secret is only mixed into signatures and
// request keys and never leaves the process.
struct CloudIdentity {
    std::string appId;
    std::string appKey;
    std::string appSecret;
    int scrambleModulus = 0;
};

// The identity of the data store's record (each text up to its first NUL).
CloudIdentity cloudIdentityOf(const AccountVipInfo& record);
