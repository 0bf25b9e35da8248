// The main() of every test program: private network first, then a Qt
// application object (the library needs one), then the tests.
#include "PrivateNetwork.h"

#include <QApplication>
#include <gtest/gtest.h>

// Defaults of the sanitizer runtimes, which read these hooks at start-up; an
// environment variable of the same runtime still adds to them. The runtime
// finds them only when they are visible.
#define TARN_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

TARN_SANITIZER_HOOK __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" TARN_TSAN_SUPPRESSIONS;
}
TARN_SANITIZER_HOOK __asan_default_options() { return "detect_leaks=1:abort_on_error=1"; }
TARN_SANITIZER_HOOK __lsan_default_options() { return "suppressions=" TARN_LSAN_SUPPRESSIONS; }
TARN_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv)
{
    tarn::test::enterPrivateNetwork(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
