#include "Global/DeviceKey.h"
#include "cloud/HttpConnect.h"
#include "cloud/ReplyText.h"
#include "cloud/TextCodecs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace PELL_QUENDO;

namespace {
std::string b64(const std::string& text)
{
    return base64Encode(
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
}
} // namespace

TEST(TextCodecs, Base64FollowsRfc4648AndStopsAtPadding)
{
    const std::pair<std::string, std::string> vectors[]
        = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
            {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe", 2), "//4="}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(b64(plain), encoded);
        EXPECT_EQ(base64Decode(encoded), plain);
    }
    EXPECT_EQ(base64Decode("Zm8=Zm9v"), "fo") << "text after padding is ignored";
    EXPECT_EQ(base64Decode("Zm9v!Zm9v"), "foo") << "a character outside the alphabet ends it";
}

TEST(TextCodecs, HexCodersAndDigits)
{
    unsigned char in[] = "0aFf";
    unsigned char bytes[2] = {};
    StrToHex(bytes, in, 2);
    EXPECT_EQ(bytes[0], 0x0a);
    EXPECT_EQ(bytes[1], 0xff);
    unsigned char text[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(HexToStr(text, bytes, 2), 2);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "0AFF");
    EXPECT_EQ(HexToStr(text, bytes, 0), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "");
    EXPECT_EQ(HexChar2Dec('g'), -1);
    EXPECT_EQ(GetErrorCode(2000), 0);
    EXPECT_EQ(GetErrorCode(4025), 0);
    EXPECT_EQ(GetErrorCode(4026), 4026);
}

TEST(TextCodecs, PercentDecodersKeepWhatTheyCannotRead)
{
    const std::pair<const char*, std::string> urls[]
        = {{"a%41+b", "aA+b"}, {"100%", "100%"}, {"%4", "%4"}, {"%zz%41", "%zzA"}, {"%2f%2F", "//"}};
    for (const auto& [text, decoded] : urls)
        EXPECT_EQ(DecodeURL(text), decoded) << text;
    EXPECT_EQ(DecodeURL(nullptr), "");

    EXPECT_EQ(CHttpConnect::decodeURI("a%41"), "aA");
    EXPECT_EQ(CHttpConnect::decodeURI("ab%4"), "ab%4") << "a short tail stays";
    EXPECT_EQ(CHttpConnect::decodeURI("ab%zzcd"), "ab")
        << "a pair that is not hex counts as 0, which ends it";
    EXPECT_TRUE(CHttpConnect::decodeURI("").isNull());
}

TEST(TextCodecs, ServerCallBackCollectsTheReceivedText)
{
    std::string received;
    char first[] = "ab";
    char second[] = "cd";
    EXPECT_EQ(ServerCallBack(first, 1, 2, &received), 2u);
    EXPECT_EQ(ServerCallBack(second, 2, 1, &received), 2u);
    EXPECT_EQ(g_strRequest, "abcd");
    EXPECT_EQ(ServerCallBack(first, 1, 2, nullptr), 0u);
}

TEST(TextCodecs, ConcurrentAesTextsEachUseTheirOwnKey)
{
    // The key schedule is process-wide: without the client's lock one
    // thread's key set-up would land between another's set-up and blocks.
    CHttpConnect client(CloudIdentity{"app", "key", "secret", 8});
    constexpr int kThreads = 4;
    constexpr int kRounds = 100;
    const QString plain(4096, QLatin1Char('x'));
    std::vector<QString> expected;
    for (int t = 0; t < kThreads; ++t)
        expected.push_back(client.GetAesEncCode(plain, QString("key-of-thread-%1").arg(t)));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Copies of their own: shared Qt texts would order the threads.
            const QString key = QString("key-of-thread-%1").arg(t);
            const QString text(plain.constData(), plain.size());
            for (int i = 0; i < kRounds; ++i) {
                if (client.GetAesEncCode(text, key) != expected[static_cast<std::size_t>(t)])
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(CloudKeyText, SplitsAtTheFirstUnderscoreAndRefusesPartsThatWouldBeCut)
{
    const std::string longest(tarn::kDeviceKeyPartMax, 's');
    struct Case {
        const char* key;
        bool valid;
        std::string serial;
        std::string mac;
    };
    const std::string fits = longest + "_" + longest;
    const std::string serialTooLong = longest + "s_AA";
    const std::string macTooLong = "SN_" + longest + "m";
    const Case cases[] = {
        {"SN01_00:11:22:33:44:55", true, "SN01", "00:11:22:33:44:55"},
        {"SN01_a_b", true, "SN01", "a_b"},
        {fits.c_str(), true, longest, longest},
        {serialTooLong.c_str(), false, "", ""},
        {macTooLong.c_str(), false, "", ""},
        {"SN01", false, "", ""},
        {"_AA", false, "", ""},
        {"SN01_", false, "", ""},
        {nullptr, false, "", ""},
    };
    for (const Case& c : cases) {
        const auto parts = tarn::splitDeviceKey(c.key);
        ASSERT_EQ(parts.has_value(), c.valid) << (c.key != nullptr ? c.key : "null");
        if (parts) {
            EXPECT_EQ(parts->serial.toStdString(), c.serial);
            EXPECT_EQ(parts->mac.toStdString(), c.mac);
        }
    }
}
