// The main() of every test program: private network first, then a Qt
// application object (the library needs one), then the tests.
#include "PrivateNetwork.h"

#include <QApplication>
#include <gtest/gtest.h>

// Sanitizer defaults built into every test program, so that they hold also
// when the build runs a program to list its tests. Qt's libraries have no
// frame pointers: only the slow unwinder sees the library frames that the
// leak suppressions name.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options()
{
    return "suppressions=" TARN_LSAN_SUPPRESSIONS;
}

int main(int argc, char** argv)
{
    tarn::test::enterPrivateNetwork(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
