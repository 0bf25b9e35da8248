#include "../Global/CipherBytes.h"
#include "cloud/Aes128.h"
#include "cloud/AesText.h"

#include <gtest/gtest.h>
#include <mbedtls/aes.h>

#include <random>

using cipher_test::Bytes;
using cipher_test::fromHex;
using cipher_test::toHex;

TEST(Aes128, Fips197AppendixC1KnownAnswer)
{
    const Bytes key = fromHex("000102030405060708090A0B0C0D0E0F");
    const Bytes plain = fromHex("00112233445566778899AABBCCDDEEFF");
    AES_Init(key.data());
    Bytes cipher(16);
    AES_Encrypt(plain.data(), cipher.data(), 16);
    EXPECT_EQ(toHex(cipher), "69C4E0D86A7B0430D8CDB78070B4C55A");
    Bytes back(16);
    AES_Decrypt(back.data(), cipher.data(), 16);
    EXPECT_EQ(back, plain);
    EXPECT_EQ(toHex(AES_API::g_roundKeyTable.data() + 160, 16), "13111D7FE3944A17F307A78B4D2B30C5")
        << "round key 10";
}

TEST(Aes128, AgreesWithMbedTlsBlockByBlockAndLeavesTheTailAsCopied)
{
    std::mt19937 rng(197);
    for (const unsigned int length : {0u, 15u, 16u, 20u, 64u, 100u}) {
        const Bytes key = cipher_test::randomBytes(rng, 16);
        const Bytes plain = cipher_test::randomBytes(rng, length);
        Bytes expected = plain;
        mbedtls_aes_context aes;
        mbedtls_aes_init(&aes);
        mbedtls_aes_setkey_enc(&aes, key.data(), 128);
        for (unsigned int offset = 0; offset + 16 <= length; offset += 16)
            mbedtls_aes_crypt_ecb(&aes, MBEDTLS_AES_ENCRYPT, plain.data() + offset, expected.data() + offset);
        mbedtls_aes_free(&aes);

        AES_Init(key.data());
        Bytes inPlace = plain;
        AES_Encrypt(inPlace.data(), inPlace.data(), length);
        EXPECT_EQ(inPlace, expected) << "length " << length;
        Bytes restored(length);
        AES_Decrypt(restored.data(), inPlace.data(), length);
        EXPECT_EQ(restored, plain) << "length " << length;
    }
}

TEST(AesText, PadsWithPkcs7AndZeroFillsShortKeys)
{
    struct Case {
        std::size_t plainBytes;
        std::size_t hexDigits;
        std::size_t base64Chars;
    };
    for (const Case& c :
        {Case{0, 32, 24}, Case{8, 32, 24}, Case{15, 32, 24}, Case{16, 64, 44}, Case{17, 64, 44}}) {
        const std::string plain(c.plainBytes, 'p');
        EXPECT_EQ(PELL_QUENDO::aesEncryptHex(plain, "k").size(), c.hexDigits) << c.plainBytes;
        EXPECT_EQ(PELL_QUENDO::aesEncryptBase64Text(plain, "k").size(), c.base64Chars) << c.plainBytes;
    }
    // "k" means the key "k" and fifteen zero bytes; a whole block of 16s pads 16 bytes.
    const std::string plain(16, 'p');
    Bytes key(16, 0);
    key[0] = 'k';
    Bytes expected(32);
    Bytes padded(plain.begin(), plain.end());
    padded.insert(padded.end(), 16, 16);
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    mbedtls_aes_setkey_enc(&aes, key.data(), 128);
    for (std::size_t offset = 0; offset < 32; offset += 16)
        mbedtls_aes_crypt_ecb(&aes, MBEDTLS_AES_ENCRYPT, padded.data() + offset, expected.data() + offset);
    mbedtls_aes_free(&aes);
    EXPECT_EQ(PELL_QUENDO::aesEncryptHex(plain, "k"), toHex(expected));
}
