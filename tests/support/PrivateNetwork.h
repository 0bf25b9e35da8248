#pragma once

#include <string>

namespace tarn::test {

// Puts the test program into a private network namespace with only the
// loop-back interface up, by re-executing it through `unshare -rn`. Call it
// first thing in main(), before any thread starts. Returns normally inside the
// namespace, or outside it when the system allows none (see privateNetwork()).
void enterPrivateNetwork(int argc, char** argv);

struct NetworkIsolation {
    bool isolated = false;
    std::string reason; // why not, when isolated is false
};

// Whether this process runs in the private namespace.
const NetworkIsolation& privateNetwork();

} // namespace tarn::test

// For tests that would send beyond loop-back: skip, saying why, outside a
// private namespace; under CI (CI=true) that is a failure.
#define TARN_REQUIRE_PRIVATE_NETWORK()                                                                       \
    do {                                                                                                     \
        const auto& isolation_ = ::tarn::test::privateNetwork();                                             \
        if (!isolation_.isolated) {                                                                          \
            if (::tarn::test::runningInCi())                                                                 \
                FAIL() << "no private network namespace: " << isolation_.reason;                             \
            GTEST_SKIP() << "skipped, no private network namespace: " << isolation_.reason;                  \
        }                                                                                                    \
    } while (0)

namespace tarn::test {
bool runningInCi();
}
