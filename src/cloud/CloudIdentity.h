#pragma once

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

// The identity of this application from its settings (application key and
// secret of config.ini, id "lumaro", modulus 8).
CloudIdentity cloudIdentityFromSettings();
