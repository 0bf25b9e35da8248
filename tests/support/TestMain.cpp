// The main() of every test program: private network first, then a Qt
// application object (the library needs one), then the tests.
#include "PrivateNetwork.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    tarn::test::enterPrivateNetwork(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a folder of its own the library keeps its files beside the
    // executable, a folder that every test program shares: a test that does
    // not make one (AppDirTest) still keeps them apart from other programs'.
    QTemporaryDir programDir;
    if (qEnvironmentVariableIsEmpty("TARN_APP_DIR") && programDir.isValid())
        qputenv("TARN_APP_DIR", programDir.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
