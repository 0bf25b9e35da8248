#include "cloud/VeskEncryptFun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace PELL_QUENDO;

TEST(RequestSigning, KnownVectorGivesSignatureAndRequestKey)
{
    EXPECT_EQ(
        requestSignature("app", "key", "secret", "0000001123456789", 8), "1e59bcf585a5e40e860694292d313987");
    EXPECT_EQ(keyFilter("0000001123456789", "secret"), "23456789secret01");
}

TEST(RequestSigning, SignerUsesItsClockAndACounterThatAdvancesPerSignature)
{
    IVeskEncrypt signer([] { return std::int64_t{123456789}; });
    signer.setParmeValue("app", "key", "secret", 8);
    std::string signature;
    char key[kRequestKeyBufferBytes] = {};
    const std::string first = signer.getEncryptStr(signature, key);
    ASSERT_EQ(first.size(), 7u + 9u);
    EXPECT_EQ(first.substr(7), "123456789");
    EXPECT_EQ(signature, requestSignature("app", "key", "secret", first, 8));
    EXPECT_EQ(std::string(key), keyFilter(first, "secret").substr(0, kRequestKeyChars));

    const std::string second = signer.getEncryptStr(signature, key);
    EXPECT_EQ(std::stoi(second.substr(0, 7)), std::stoi(first.substr(0, 7)) % 9999999 + 1);
    EXPECT_NE(signature, requestSignature("app", "key", "secret", first, 8));
}

TEST(RequestSigning, RequestKeyIsFilledWithCountersOrCut)
{
    EXPECT_EQ(keyFilter("", ""), "0123456789101112131415") << "counters fill up to 16 missing characters";
    EXPECT_EQ(keyFilter("1", "ab"), "ab012345678910111213");
    EXPECT_EQ(keyFilter("abcdef", "0123456789abcdefXYZ"), "def0123456789abc");
}
