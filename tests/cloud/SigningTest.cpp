#include "cloud/VeskEncryptFun.h"

#include <gtest/gtest.h>

#include <string>

using namespace PELL_QUENDO;

TEST(RequestSigning, KnownVectorGivesSignatureAndRequestKey)
{
    EXPECT_EQ(
        requestSignature("app", "key", "secret", "0000001123456789", 8), "1e59bcf585a5e40e860694292d313987");
    EXPECT_EQ(keyFilter("0000001123456789", "secret"), "23456789secret01");
}
