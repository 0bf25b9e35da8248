/*
 * Checks that a test program inside its private network namespace sees a single interface, the
 * loop-back one; elsewhere the test is skipped, or fails under CI.
 */
#include "PrivateNetwork.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include <cstring>

TEST(PrivateNetworkTest, TestProgramSeesOnlyLoopback)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    struct if_nameindex* names = ::if_nameindex();
    ASSERT_NE(names, nullptr);
    int interfaces = 0;
    for (struct if_nameindex* it = names; it->if_index != 0; ++it) {
        EXPECT_STREQ(it->if_name, "lo");
        ++interfaces;
    }
    ::if_freenameindex(names);
    EXPECT_EQ(interfaces, 1);
    EXPECT_NE(::if_nametoindex("lo"), 0u);
}
