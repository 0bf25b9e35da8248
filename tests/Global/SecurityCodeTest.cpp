#include "Global/PasswordRoutines.h"
#include "TestEnvironment.h"

#include <cstring>
#include <string>

class SecurityCodeTest : public tarn::test::AppDirTest {
protected:
    CSCHelper helper;
};

TEST_F(SecurityCodeTest, ShortAccountAndPasswordRoundTripThroughA32DigitCode)
{
    const std::string code = helper.MakeSecurityCode("admin", "1234567");
    ASSERT_EQ(code.size(), 32u);

    std::string expectedAccount;
    std::string expectedPassword;
    ASSERT_TRUE(EncryptString("admin", expectedAccount, true));
    ASSERT_TRUE(EncryptString("1234567", expectedPassword, false));
    EXPECT_EQ(code, expectedAccount + expectedPassword)
        << "account under the device key, password under the second";

    std::string account;
    std::string password;
    ASSERT_TRUE(helper.GetAccountFromCode(code.c_str(), account, password));
    EXPECT_EQ(account, "admin");
    EXPECT_EQ(password, "1234567");

    EXPECT_EQ(helper.MakeSecurityCode(nullptr, nullptr).size(), 32u) << "null counts as empty";
}

TEST_F(SecurityCodeTest, PartsLongerThanTheirFieldGiveNoCode)
{
    const std::string fifteen(15, 'a');
    EXPECT_EQ(helper.MakeSecurityCode(fifteen.c_str(), "pw").size(), 48u);
    EXPECT_TRUE(helper.MakeSecurityCode((fifteen + "a").c_str(), "pw").empty());
    EXPECT_TRUE(helper.MakeSecurityCode("admin", (fifteen + "a").c_str()).empty());
}

TEST_F(SecurityCodeTest, CodesThatDoNotDecipherAreRefused)
{
    const std::string code = helper.MakeSecurityCode("admin", "pw");
    std::string lowered = code;
    const std::size_t letter = lowered.find_first_of("ABCDEF", 16);
    ASSERT_NE(letter, std::string::npos);
    lowered[letter] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[letter])));
    const std::string refused[] = {code.substr(0, 16), code.substr(0, 17), code.substr(0, 31), "", lowered};
    for (const std::string& bad : refused) {
        std::string account = "kept";
        std::string password = "kept";
        EXPECT_FALSE(helper.GetAccountFromCode(bad.c_str(), account, password)) << bad;
        EXPECT_EQ(account, "kept");
        EXPECT_EQ(password, "kept");
    }
    std::string account;
    std::string password;
    EXPECT_FALSE(helper.GetAccountFromCode(nullptr, account, password));
}

TEST_F(SecurityCodeTest, EncryptAndDecryptUseTheDeviceKeyAndTheHostBuffer)
{
    char stored[CSCHelper::kBufferBytes] = {};
    ASSERT_EQ(helper.Encrypt("", stored), 1);
    EXPECT_STREQ(stored, "448A93AE497221C7");
    char text[CSCHelper::kBufferBytes] = "unchanged";
    ASSERT_EQ(helper.Decrypt(stored, text), 1);
    EXPECT_STREQ(text, "");

    strcpy(text, "unchanged");
    EXPECT_EQ(helper.Decrypt("448a93ae497221c7", text), 0);
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(helper.Encrypt(std::string(120, 'x').c_str(), stored), 0) << "form would not fit 256 bytes";
}

TEST(HexCoders, WriteUpperCaseAndReadOnlyUpperCase)
{
    char hex[9] = "########";
    ASSERT_TRUE(SC_TO_DC("\x01\xAB\xFF", hex, 3));
    EXPECT_STREQ(hex, "01ABFF##") << "no terminator";
    EXPECT_TRUE(SC_TO_DC("", hex, 0));
    EXPECT_FALSE(SC_TO_DC("ab", hex, -1));

    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {{"01ABFF", true}, {"", true}, {"01abff", false}, {"01A", false}, {"0G", false}};
    for (const Case& c : cases) {
        unsigned char out[4] = {0x55, 0x55, 0x55, 0x55};
        EXPECT_EQ(DC_TO_SC(c.text, out), c.accepted) << c.text;
        if (c.accepted && *c.text != 0) {
            EXPECT_EQ(out[0], 0x01);
            EXPECT_EQ(out[1], 0xAB);
            EXPECT_EQ(out[2], 0xFF);
        } else {
            EXPECT_EQ(out[0], 0x55) << "nothing written for " << c.text;
        }
    }
    unsigned char out[1];
    EXPECT_FALSE(DC_TO_SC(nullptr, out));
}
