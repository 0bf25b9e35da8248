// The main() of every test program: private network first, then a Qt
// application object (the library needs one), then the tests.
#include "PrivateNetwork.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    tarn::test::enterPrivateNetwork(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
