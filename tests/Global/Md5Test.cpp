#include "CipherBytes.h"
#include "Global/PasswordRoutines.h"

#include <gtest/gtest.h>
#include <mbedtls/md5.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string hexDigest(const unsigned char* digest) { return cipher_test::toHex(digest, kMd5DigestBytes); }

const unsigned char* bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TEST(Md5, MatchesTheRfc1321TestSuite)
{
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
            "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, expected] : suite) {
        unsigned char digest[kMd5DigestBytes];
        md5_calc(digest, bytes(text), static_cast<unsigned int>(std::strlen(text)));
        EXPECT_EQ(lower(hexDigest(digest)), expected) << '"' << text << '"';
    }
}

TEST(Md5, AgreesWithMbedTlsAcrossBlockBoundariesAndSplitUpdates)
{
    std::mt19937 rng(1321);
    for (unsigned int length = 0; length < 300; ++length) {
        std::vector<unsigned char> data(length);
        for (unsigned char& b : data)
            b = static_cast<unsigned char>(rng());
        unsigned char expected[kMd5DigestBytes];
        ASSERT_EQ(mbedtls_md5_ret(data.data(), data.size(), expected), 0);

        unsigned char whole[kMd5DigestBytes];
        md5_calc(whole, data.data(), length);
        ASSERT_EQ(hexDigest(whole), hexDigest(expected)) << "length " << length;

        MD5_CTX context;
        MD5Init(&context);
        const unsigned int split = length == 0 ? 0 : static_cast<unsigned int>(rng() % length);
        MD5Update(&context, data.data(), split);
        MD5Update(&context, data.data() + split, length - split);
        unsigned char pieces[kMd5DigestBytes];
        MD5Final(pieces, &context);
        ASSERT_EQ(hexDigest(pieces), hexDigest(expected)) << "length " << length << " split " << split;
    }
}

TEST(Md5Forms, PasswordFormIsEightAlphanumericsWithoutTerminator)
{
    signed char out[9];
    std::memset(out, '#', sizeof out);
    MD5Encrypt(out, bytes("secret"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), "awAU3E4X");
    EXPECT_EQ(out[8], '#');

    for (const char* text :
        {"", "a", "admin", "a much longer text that spans more than one block of the digest"}) {
        MD5Encrypt(out, bytes(text));
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(out[i]))) << text;
        EXPECT_EQ(out[8], '#');
    }
}

TEST(Md5Forms, HexFormsTakeTheWholeDigestOrItsMiddleEightBytes)
{
    const std::string full = "900150983cd24fb0d6963f7d28e17f72"; // "abc"
    std::string upper = full;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::pair<int, std::string> modes[] = {
        {Md5HexMiddleLower, full.substr(8, 16)},
        {Md5HexMiddleUpper, upper.substr(8, 16)},
        {Md5HexFullLower, full},
        {Md5HexFullUpper, upper},
    };
    for (const auto& [mode, expected] : modes) {
        signed char out[40];
        std::memset(out, '#', sizeof out);
        MD5EncryptV2(out, bytes("abc"), mode);
        EXPECT_EQ(reinterpret_cast<char*>(out), expected) << "mode " << mode;
        EXPECT_EQ(out[expected.size() + 1], '#') << "one terminator only";
    }
    signed char untouched[4] = {'#', '#', '#', '#'};
    MD5EncryptV2(untouched, bytes("abc"), 4);
    EXPECT_EQ(untouched[0], '#');
}

TEST(Md5Forms, SuperPasswdWritesExactlyTheAskedDigits)
{
    for (int length : {1, 6, 20, 64}) {
        std::vector<signed char> out(length + 1, '#');
        ASSERT_EQ(SuperPasswd(out.data(), length, "seed"), out.data());
        for (int i = 0; i < length; ++i)
            EXPECT_TRUE(std::isdigit(out[i])) << "length " << length;
        EXPECT_EQ(out[length], '#');
    }

    // The digits are those of the chained password forms, in order.
    signed char form[8];
    MD5Encrypt(form, bytes("seed"));
    std::string digits;
    for (int round = 0; round < 16 && digits.size() < 6; ++round) {
        for (signed char c : form) {
            if (std::isdigit(c))
                digits.push_back(static_cast<char>(c));
        }
        const std::string previous(reinterpret_cast<char*>(form), 8);
        MD5Encrypt(form, bytes(previous.c_str()));
    }
    signed char six[6];
    SuperPasswd(six, 6, "seed");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(six), 6), digits.substr(0, 6));

    signed char none[1] = {'#'};
    EXPECT_EQ(SuperPasswd(none, 0, "seed"), none);
    EXPECT_EQ(none[0], '#');
    EXPECT_EQ(SuperPasswd(nullptr, 6, "seed"), nullptr);
    EXPECT_EQ(SuperPasswd(none, 6, nullptr), nullptr);
}
