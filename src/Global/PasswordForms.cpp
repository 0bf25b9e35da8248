#include "Global/PasswordRoutines.h"

#include "Global/BlowfishText.h"

#include <cstring>

namespace {

tarn::AppSetting keyOf(bool keyFlag)
{
    return keyFlag ? tarn::AppSetting::DevicePasswordKey : tarn::AppSetting::SecondPasswordKey;
}

// Copies `text` and a terminator into `out` when both fit.
bool copyTerminated(const std::string& text, char* out, std::size_t outSize)
{
    if (text.size() >= outSize)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool encryptInto(const char* in, tarn::AppSetting key, char* out, std::size_t outSize)
{
    if (in == nullptr || out == nullptr)
        return false;
    std::string hex;
    return encryptBlowfishText(in, key, hex) && copyTerminated(hex, out, outSize);
}

bool decryptInto(std::string_view hex, tarn::AppSetting key, char* out, std::size_t outSize)
{
    if (out == nullptr)
        return false;
    std::string text;
    return decryptBlowfishText(hex, key, text) && copyTerminated(text, out, outSize);
}

} // namespace

bool EncryptString(const std::string& in, std::string& out, bool keyFlag)
{
    return encryptBlowfishText(in, keyOf(keyFlag), out);
}

bool DecryptString(const std::string& in, std::string& out, bool keyFlag)
{
    return decryptBlowfishText(in, keyOf(keyFlag), out);
}

int BlowfishEncrypt(const char* in, char* out, std::size_t outSize, bool keyFlag)
{
    return encryptInto(in, keyOf(keyFlag), out, outSize) ? 1 : 0;
}

bool BlowfishDecrypt(const char* in, char* out, std::size_t outSize, bool keyFlag)
{
    return in != nullptr && decryptInto(in, keyOf(keyFlag), out, outSize);
}

bool EncryptStringEX(const char* in, unsigned char* out, std::size_t outSize)
{
    return encryptInto(in, tarn::AppSetting::UserPasswordKey, reinterpret_cast<char*>(out), outSize);
}

bool DecryptStringEX(const unsigned char* in, char* out, std::size_t outSize)
{
    if (in == nullptr)
        return false;
    const char* hex = reinterpret_cast<const char*>(in);
    const std::size_t digits = strnlen(hex, kUserFormMaxDigits + 1);
    if (digits > kUserFormMaxDigits)
        return false;
    return decryptInto(std::string_view(hex, digits), tarn::AppSetting::UserPasswordKey, out, outSize);
}
