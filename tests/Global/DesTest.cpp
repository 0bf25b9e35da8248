#include "CipherBytes.h"
#include "Global/PasswordRoutines.h"

#include <gtest/gtest.h>
#include <mbedtls/des.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace cipher_test;

std::string toHex(const char* data, std::size_t n)
{
    return cipher_test::toHex(reinterpret_cast<const unsigned char*>(data), n);
}

const char* chars(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }

// The reference: single DES for keys of up to 8 bytes, else two-key triple DES.
Bytes referenceEncrypt(const Bytes& plain, const Bytes& key16, bool triple)
{
    Bytes out(plain.size());
    if (triple) {
        mbedtls_des3_context ctx;
        mbedtls_des3_init(&ctx);
        mbedtls_des3_set2key_enc(&ctx, key16.data());
        for (std::size_t i = 0; i < plain.size(); i += 8)
            mbedtls_des3_crypt_ecb(&ctx, plain.data() + i, out.data() + i);
        mbedtls_des3_free(&ctx);
    } else {
        mbedtls_des_context ctx;
        mbedtls_des_init(&ctx);
        mbedtls_des_setkey_enc(&ctx, key16.data());
        for (std::size_t i = 0; i < plain.size(); i += 8)
            mbedtls_des_crypt_ecb(&ctx, plain.data() + i, out.data() + i);
        mbedtls_des_free(&ctx);
    }
    return out;
}

} // namespace

TEST(Des, MatchesPublishedVectors)
{
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
        {"0101010101010101", "95F8A5E5DD31D900", "8000000000000000"},
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    };
    for (const Vector& v : vectors) {
        const Bytes key = fromHex(v.key);
        const Bytes plain = fromHex(v.plain);
        char out[8];
        ASSERT_TRUE(DesEncrypt(out, chars(plain), 8, chars(key), 8));
        EXPECT_EQ(toHex(out, 8), v.cipher) << "key " << v.key;
        char back[8];
        ASSERT_TRUE(DesDecrypt(back, out, 8, chars(key), 8));
        EXPECT_EQ(toHex(back, 8), v.plain) << "key " << v.key;
    }
}

TEST(Des, AgreesWithMbedTlsForSingleAndTripleKeysOfEveryLength)
{
    std::mt19937 rng(463);
    for (int keyLength = 0; keyLength <= 20; ++keyLength) {
        for (int trial = 0; trial < 10; ++trial) {
            const Bytes key = randomBytes(rng, 20);
            Bytes key16(16, 0); // zero-padded, cut to 16
            std::copy_n(key.begin(), std::min(keyLength, 16), key16.begin());
            const long length = 1 + rng() % 40;
            Bytes plain = randomBytes(rng, (length + 7) / 8 * 8);

            Bytes out(plain.size());
            ASSERT_TRUE(
                DesEncrypt(reinterpret_cast<char*>(out.data()), chars(plain), length, chars(key), keyLength));
            ASSERT_EQ(out, referenceEncrypt(plain, key16, keyLength > 8)) << "key length " << keyLength;

            ASSERT_TRUE(
                DesDecrypt(reinterpret_cast<char*>(out.data()), chars(out), length, chars(key), keyLength));
            ASSERT_EQ(out, plain) << "key length " << keyLength << ", decrypted in place";
        }
    }
}

TEST(Des, RefusesMissingBuffersAndEmptyLengths)
{
    char block[8] = {};
    const char key[8] = {};
    EXPECT_FALSE(DesEncrypt(nullptr, block, 8, key, 8));
    EXPECT_FALSE(DesEncrypt(block, nullptr, 8, key, 8));
    EXPECT_FALSE(DesDecrypt(block, block, 8, nullptr, 8));
    EXPECT_FALSE(DesDecrypt(block, block, 0, key, 8));
    EXPECT_FALSE(DesEncrypt(block, block, -8, key, 8));
    EXPECT_FALSE(DesEncrypt(block, block, 8, key, -1));
}

TEST(Des, OverlappingCallsWithDifferentKeysDoNotDisturbEachOther)
{
    EXPECT_TRUE(allSucceedAtOnce(4, [](unsigned seed) {
        std::mt19937 rng(seed);
        for (int i = 0; i < 200; ++i) {
            const int keyLength = seed % 2 ? 8 : 16;
            const Bytes key = randomBytes(rng, keyLength);
            const Bytes plain = randomBytes(rng, 16);
            Bytes out(16);
            DesEncrypt(reinterpret_cast<char*>(out.data()), chars(plain), 16, chars(key), keyLength);
            Bytes key16(16, 0);
            std::copy(key.begin(), key.end(), key16.begin());
            if (out != referenceEncrypt(plain, key16, keyLength > 8))
                return false;
        }
        return true;
    }));
}
