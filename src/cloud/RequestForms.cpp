#include "cloud/RequestForms.h"

#include <array>

namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";
constexpr const char* kJson = "application/json";
constexpr auto kPercent = ReplyDecoding::PercentUtf8;

// clang-format off
constexpr std::array kRows{
    //             form                          name                  URL                     method            content  identity  caller header     body                      reply
    RequestFormRow{RequestForm::GetByHttp,       "GetByHttp",          UrlForm::Signed,        HttpMethod::Get,  kForm,   true,     "token",          BodySource::None,         kPercent},
    RequestFormRow{RequestForm::GetByHttpV2,     "GetByHttp",          UrlForm::AsGiven,       HttpMethod::Get,  kJson,   false,    nullptr,          BodySource::None,         ReplyDecoding::Local8Bit},
    RequestFormRow{RequestForm::PostByHttp,      "PostByHttp",         UrlForm::Signed,        HttpMethod::Post, kJson,   true,     nullptr,          BodySource::Caller,       kPercent},
    RequestFormRow{RequestForm::PostByHttpV2,    "PostByHttpV2",       UrlForm::Signed,        HttpMethod::Post, kForm,   true,     nullptr,          BodySource::Caller,       kPercent},
    RequestFormRow{RequestForm::PostByHttpV3,    "PostByHttpV3",       UrlForm::SchemeAdded,   HttpMethod::Post, kJson,   false,    nullptr,          BodySource::Caller,       kPercent},
    RequestFormRow{RequestForm::PostByHttpV4,    "PostByHttpV4",       UrlForm::Signed,        HttpMethod::Post, kForm,   true,     "Authorization",  BodySource::Caller,       kPercent},
    RequestFormRow{RequestForm::PostByHttpCaps,  "PostByHttpCaps",     UrlForm::SignedCaps,    HttpMethod::Post, kJson,   true,     nullptr,          BodySource::Caller,       kPercent},
    RequestFormRow{RequestForm::TokenByPost,     "GetTokenByPost",     UrlForm::Signed,        HttpMethod::Post, kForm,   true,     nullptr,          BodySource::Credentials,  kPercent},
    RequestFormRow{RequestForm::TokenByUserInfo, "GetTokenByUserInfo", UrlForm::LoginServer,   HttpMethod::Post, kForm,   true,     nullptr,          BodySource::Credentials,  kPercent},
};
// clang-format on

} // namespace

const RequestFormRow& requestFormRow(RequestForm form)
{
    for (const RequestFormRow& row : kRows) {
        if (row.form == form)
            return row;
    }
    return kRows.front();
}
