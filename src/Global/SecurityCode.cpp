#include "Global/SecurityCode.h"

#include "Global/BlowfishText.h"
#include "Global/PasswordRoutines.h"

#include <cstring>

namespace {

constexpr std::size_t kPartDigits = 16;

std::string_view partText(const char* text)
{
    return text == nullptr ? std::string_view()
                           : std::string_view(text, strnlen(text, CSCHelper::kMaxPartChars + 1));
}

} // namespace

std::string CSCHelper::MakeSecurityCode(const char* account, const char* password)
{
    const std::string_view accountText = partText(account);
    const std::string_view passwordText = partText(password);
    if (accountText.size() > kMaxPartChars || passwordText.size() > kMaxPartChars)
        return {};
    std::string code;
    if (!encryptBlowfishText(accountText, tarn::AppSetting::DevicePasswordKey, code)
        || !encryptBlowfishText(passwordText, tarn::AppSetting::SecondPasswordKey, code))
        return {};
    return code;
}

bool CSCHelper::GetAccountFromCode(const char* code, std::string& account, std::string& password)
{
    if (code == nullptr || strnlen(code, 2 * kPartDigits) < 2 * kPartDigits)
        return false;
    const std::string_view text(code, 2 * kPartDigits);
    std::string accountText;
    std::string passwordText;
    if (!decryptBlowfishText(text.substr(0, kPartDigits), tarn::AppSetting::DevicePasswordKey, accountText)
        || !decryptBlowfishText(text.substr(kPartDigits), tarn::AppSetting::SecondPasswordKey, passwordText))
        return false;
    account = std::move(accountText);
    password = std::move(passwordText);
    return true;
}

int CSCHelper::Encrypt(const char* in, char* out) { return BlowfishEncrypt(in, out, kBufferBytes, true); }

int CSCHelper::Decrypt(const char* in, char* out)
{
    return BlowfishDecrypt(in, out, kBufferBytes, true) ? 1 : 0;
}
