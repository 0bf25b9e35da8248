// The main() of every test program: private network first, then a Qt
// application object (the library needs one), then the tests.
#include "PrivateNetwork.h"

#include <QApplication>
#include <gtest/gtest.h>

// Sanitizer settings built into every test program, so that they hold however
// the program is started (ctest, the build listing its tests, by hand); the
// environment can still add to them. Qt's libraries have no frame pointers:
// only the slow unwinder sees the library frames that the leak suppressions
// name.
#define TARN_SANITIZER_HOOK extern "C" __attribute__((visibility("default"))) const char*
TARN_SANITIZER_HOOK __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0";
}
TARN_SANITIZER_HOOK __lsan_default_options() { return "suppressions=" TARN_LSAN_SUPPRESSIONS; }
TARN_SANITIZER_HOOK __tsan_default_options()
{
    return "suppressions=" TARN_TSAN_SUPPRESSIONS ":halt_on_error=1:second_deadlock_stack=1";
}
TARN_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
#undef TARN_SANITIZER_HOOK

int main(int argc, char** argv)
{
    tarn::test::enterPrivateNetwork(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
