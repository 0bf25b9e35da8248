#include "CipherBytes.h"
#include "Global/AppConfig.h"
#include "Global/AppPaths.h"
#include "Global/PasswordRoutines.h"
#include "TestEnvironment.h"

#include <mbedtls/blowfish.h>

#include <QSettings>

#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace cipher_test;

class PasswordFormTest : public tarn::test::AppDirTest {
protected:
    void setKey(tarn::AppSetting setting, const char* value)
    {
        QSettings file(tarn::applicationConfigPath(), QSettings::IniFormat);
        file.setValue(tarn::appSettingKey(setting), value);
    }
};

} // namespace

TEST(BlowFishCipher, MatchesPublishedVectors)
{
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const Vector& v : vectors) {
        const Bytes key = fromHex(v.key);
        CBlowFish cipher(key.data(), key.size());
        Bytes block = fromHex(v.plain);
        cipher.Encrypt(block.data(), block.size(), BlowfishECB);
        EXPECT_EQ(toHex(block), v.cipher) << "key " << v.key;
        cipher.Decrypt(block.data(), block.size(), BlowfishECB);
        EXPECT_EQ(toHex(block), v.plain) << "key " << v.key;
    }
}

TEST(BlowFishCipher, AgreesWithMbedTlsInEveryModeOverRandomKeys)
{
    std::mt19937 rng(20261229);
    for (int trial = 0; trial < 200; ++trial) {
        const Bytes key = randomBytes(rng, 4 + rng() % 53); // the 32 to 448 bits both accept
        const Bytes plain = randomBytes(rng, 8 * (1 + rng() % 8));
        const Bytes iv = randomBytes(rng, 8);
        const SBlock chain{std::uint32_t(iv[0]) << 24 | iv[1] << 16 | iv[2] << 8 | iv[3],
            std::uint32_t(iv[4]) << 24 | iv[5] << 16 | iv[6] << 8 | iv[7]};

        mbedtls_blowfish_context reference;
        mbedtls_blowfish_init(&reference);
        ASSERT_EQ(mbedtls_blowfish_setkey(&reference, key.data(), 8 * key.size()), 0);

        Bytes expectedEcb(plain.size());
        for (std::size_t i = 0; i < plain.size(); i += 8)
            mbedtls_blowfish_crypt_ecb(
                &reference, MBEDTLS_BLOWFISH_ENCRYPT, plain.data() + i, expectedEcb.data() + i);
        Bytes expectedCbc(plain.size());
        Bytes ivCopy = iv;
        mbedtls_blowfish_crypt_cbc(&reference, MBEDTLS_BLOWFISH_ENCRYPT, plain.size(), ivCopy.data(),
            plain.data(), expectedCbc.data());
        Bytes expectedCfb(plain.size());
        ivCopy = iv;
        std::size_t ivOffset = 0;
        mbedtls_blowfish_crypt_cfb64(&reference, MBEDTLS_BLOWFISH_ENCRYPT, plain.size(), &ivOffset,
            ivCopy.data(), plain.data(), expectedCfb.data());
        mbedtls_blowfish_free(&reference);

        const std::pair<int, const Bytes*> modes[]
            = {{BlowfishECB, &expectedEcb}, {BlowfishCBC, &expectedCbc}, {BlowfishCFB, &expectedCfb}};
        for (const auto& [mode, expected] : modes) {
            CBlowFish cipher(key.data(), key.size(), chain);
            Bytes out(plain.size());
            cipher.Encrypt(plain.data(), out.data(), out.size(), mode);
            ASSERT_EQ(out, *expected) << "mode " << mode << " trial " << trial;
            cipher.ResetChain();
            cipher.Decrypt(out.data(), out.size(), mode);
            ASSERT_EQ(out, plain) << "mode " << mode << " trial " << trial;
        }
    }
}

TEST(BlowFishCipher, RefusesProgrammingErrors)
{
    const unsigned char key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_THROW(CBlowFish(key, 0), std::invalid_argument);
    CBlowFish cipher(key, sizeof key);
    unsigned char buffer[16] = {};
    EXPECT_THROW(cipher.Encrypt(buffer, 0), std::invalid_argument);
    EXPECT_THROW(cipher.Encrypt(buffer, 12), std::invalid_argument);
    EXPECT_THROW(cipher.Decrypt(buffer, 16, 3), std::invalid_argument);
}

TEST_F(PasswordFormTest, DefaultKeysGiveTheKnownStoredForms)
{
    char out[256] = {};
    ASSERT_EQ(BlowfishEncrypt("", out, true), 1);
    EXPECT_STREQ(out, "448A93AE497221C7");
    ASSERT_EQ(BlowfishEncrypt("12345678", out, true), 1);
    EXPECT_STREQ(out, "A56DAD5C7CA367B9448A93AE497221C7");

    unsigned char user[256] = {};
    ASSERT_TRUE(EncryptStringEX("qorvu", user));
    EXPECT_STREQ(reinterpret_cast<char*>(user), "7AD9D28FB8A0DFE0");
}

TEST_F(PasswordFormTest, EveryFormRoundTripsForLengthsUpTo100)
{
    bool sawZeroCipherByte = false;
    for (std::size_t length = 0; length <= 100; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char>('!' + (i * 7 + length) % 94));
        const std::size_t digits = 2 * ((length + 8) / 8 * 8);

        for (bool keyFlag : {true, false}) {
            char stored[256] = {};
            ASSERT_EQ(BlowfishEncrypt(text.c_str(), stored, keyFlag), 1);
            ASSERT_EQ(std::strlen(stored), digits);
            EXPECT_EQ(std::strspn(stored, "0123456789ABCDEF"), digits);
            char back[256] = {};
            ASSERT_TRUE(BlowfishDecrypt(stored, back, keyFlag));
            EXPECT_EQ(back, text) << "key flag " << keyFlag;
        }

        unsigned char user[256] = {};
        ASSERT_TRUE(EncryptStringEX(text.c_str(), user));
        const std::string userForm(reinterpret_cast<char*>(user));
        ASSERT_EQ(userForm.size(), digits);
        for (std::size_t i = 0; i < userForm.size(); i += 2)
            sawZeroCipherByte |= userForm.compare(i, 2, "00") == 0;
        char back[128] = {};
        if (digits <= kUserFormMaxDigits) {
            ASSERT_TRUE(DecryptStringEX(user, back));
            EXPECT_EQ(back, text);
        } else {
            EXPECT_FALSE(DecryptStringEX(user, back)) << "longer than the reader takes";
        }
    }
    // A reader that stopped at a zero cipher byte would have failed above.
    EXPECT_TRUE(sawZeroCipherByte) << "no length produced a zero cipher byte; pick other texts";
}

TEST_F(PasswordFormTest, KeyFlagsSelectDifferentKeys)
{
    std::string first;
    std::string second;
    ASSERT_TRUE(EncryptString("secret", first, true));
    ASSERT_TRUE(EncryptString("secret", second, false));
    EXPECT_NE(first, second);
    std::string text;
    ASSERT_TRUE(DecryptString(second, text, true)) << "a wrong key still deciphers";
    EXPECT_NE(text, "secret");
}

TEST_F(PasswordFormTest, MalformedStoredFormsFailAndLeaveTheOutputAlone)
{
    std::string valid;
    ASSERT_TRUE(EncryptString("abc", valid, true));
    std::string lowered = valid;
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string invalid[]
        = {"", valid.substr(1), lowered, valid.substr(0, 14), "448A93AE497221CG", "0G"};

    for (const std::string& form : invalid) {
        std::string text = "unchanged";
        EXPECT_FALSE(DecryptString(form, text, true)) << form;
        EXPECT_EQ(text, "unchanged");
        char field[64] = "unchanged";
        EXPECT_FALSE(BlowfishDecrypt(form.c_str(), field, true)) << form;
        EXPECT_STREQ(field, "unchanged");
        EXPECT_FALSE(DecryptStringEX(reinterpret_cast<const unsigned char*>(form.c_str()), field)) << form;
        EXPECT_STREQ(field, "unchanged");
    }
}

TEST_F(PasswordFormTest, ResultsThatDoNotFitTheBufferFailCleanly)
{
    const std::string longest(119, 'x');
    char stored[256];
    std::memset(stored, '#', sizeof stored);
    EXPECT_EQ(BlowfishEncrypt((longest + "x").c_str(), stored, true), 0);
    EXPECT_EQ(stored[0], '#');
    ASSERT_EQ(BlowfishEncrypt(longest.c_str(), stored, true), 1);

    char field[64] = "unchanged";
    EXPECT_FALSE(BlowfishDecrypt(stored, field, true)) << "119 bytes do not fit a 64-byte field";
    EXPECT_STREQ(field, "unchanged");

    const std::string tooLongUserForm(kUserFormMaxDigits + 16, 'A');
    char big[256] = "unchanged";
    EXPECT_FALSE(DecryptStringEX(reinterpret_cast<const unsigned char*>(tooLongUserForm.c_str()), big));
    EXPECT_STREQ(big, "unchanged");

    EXPECT_EQ(BlowfishEncrypt(nullptr, stored, true), 0);
    EXPECT_FALSE(BlowfishDecrypt(nullptr, field, true));
    EXPECT_FALSE(EncryptStringEX(nullptr, reinterpret_cast<unsigned char*>(big), sizeof big));
}

TEST_F(PasswordFormTest, ConfiguredKeysAreUsedAndMalformedOnesRefused)
{
    char standard[256] = {};
    ASSERT_EQ(BlowfishEncrypt("pw", standard, true), 1);

    setKey(tarn::AppSetting::DevicePasswordKey, "0123456789ABCDEF");
    char configured[256] = {};
    ASSERT_EQ(BlowfishEncrypt("pw", configured, true), 1);
    EXPECT_STRNE(configured, standard);

    // The same key through the cipher itself: the form is ECB of the padded text.
    const Bytes key = fromHex("0123456789ABCDEF");
    CBlowFish cipher(key.data(), key.size());
    unsigned char block[8] = {'p', 'w'};
    cipher.Encrypt(block, sizeof block);
    EXPECT_EQ(toHex(Bytes(block, block + 8)), configured);

    for (const char* bad : {"0123456789ABCDE", "0123456789ABCDEFAB", "0123456789ABCDEG"}) {
        setKey(tarn::AppSetting::DevicePasswordKey, bad);
        char out[256] = "unchanged";
        EXPECT_EQ(BlowfishEncrypt("pw", out, true), 0) << bad;
        EXPECT_STREQ(out, "unchanged");
    }
}

TEST_F(PasswordFormTest, FormsMayBeMadeOnSeveralThreadsAtOnce)
{
    EXPECT_TRUE(allSucceedAtOnce(4, [](unsigned seed) {
        for (unsigned i = 0; i < 50; ++i) {
            const std::string text = "pw" + std::to_string(seed * 1000 + i);
            char stored[256] = {};
            char back[64] = {};
            if (BlowfishEncrypt(text.c_str(), stored, seed % 2 == 0) != 1
                || !BlowfishDecrypt(stored, back, seed % 2 == 0) || text != back)
                return false;
        }
        return true;
    }));
}
