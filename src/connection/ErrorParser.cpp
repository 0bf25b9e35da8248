/*
 * Maps a device SDK result to a client code in three steps: the vendor decides whether it is
 * translated at all, the sign separates success from failure, and a fixed table names the known
 * failures. ParseFailure runs the same steps for one fixed vendor and then rules out a success.
 * Nothing is kept between calls.
 */
#include "connection/ErrorParser.h"

#include "Global/Log.h"
#include "api/TarnDevice.h"
#include "api/TarnErrors.h"

#include <algorithm>
#include <array>

namespace {

// Vendors whose devices the SDK serves and whose results it numbers.
constexpr std::array kTranslatedVendors{0, 8, 9};

// One row pairs an SDK failure with its client code. Several rows share a client code, so a client
// code does not lead back to one SDK result.
struct Translation {
    std::int64_t sdkResult;
    TarnClientError client;
};

// Rows are looked up by equality, so their order carries no meaning, but a number entered twice
// would take its first row. Each row spells out Translation because the array's type is deduced
// from its elements.
constexpr std::array kTranslations{
    Translation{-12003, TARN_CLIENT_ERROR_SDK_43},
    Translation{-12001, TARN_CLIENT_ERROR_TIMEOUT},
    Translation{-11700, TARN_CLIENT_ERROR_SDK_42},
    Translation{-11613, TARN_CLIENT_ERROR_TIMEOUT},
    Translation{-11405, TARN_CLIENT_ERROR_SDK_41},
    Translation{-11404, TARN_CLIENT_ERROR_SDK_40},
    Translation{-11401, TARN_CLIENT_ERROR_DEVICE_FULL},
    Translation{-11400, TARN_CLIENT_ERROR_DEVICE_FULL},
    Translation{-11318, TARN_CLIENT_ERROR_PASSWORD},
    Translation{-11315, TARN_CLIENT_ERROR_PASSWORD},
    Translation{-11314, TARN_CLIENT_ERROR_PASSWORD},
    Translation{-11307, TARN_CLIENT_ERROR_NOT_LOGIN},
    Translation{-11306, TARN_CLIENT_ERROR_NOT_LOGIN},
    Translation{-11304, TARN_CLIENT_ERROR_SDK_28},
    Translation{-11303, TARN_CLIENT_ERROR_SDK_27},
    Translation{-11302, TARN_CLIENT_ERROR_NO_USER},
    Translation{-11301, TARN_CLIENT_ERROR_PASSWORD},
    Translation{-11300, TARN_CLIENT_ERROR_SDK_15},
    Translation{-11202, TARN_CLIENT_ERROR_SDK_10},
    Translation{-11201, TARN_CLIENT_ERROR_SDK_21},
    Translation{-11200, TARN_CLIENT_ERROR_SDK_10},
    Translation{-11001, TARN_CLIENT_ERROR_NOT_SUPPORT},
    Translation{-11000, TARN_CLIENT_ERROR_NOT_SUPPORT},
    Translation{-10007, TARN_CLIENT_ERROR_DEVICE_NOTEXIST},
    Translation{-10005, TARN_CLIENT_ERROR_TIMEOUT},
    Translation{-10002, TARN_CLIENT_ERROR_PARAM},
    Translation{-10001, TARN_CLIENT_ERROR_SDK_11},
    Translation{-10000, TARN_CLIENT_ERROR_NOT_SUPPORT},
    Translation{-1016, TARN_CLIENT_ERROR_SDK_101},
    Translation{-1015, TARN_CLIENT_ERROR_SDK_44},
    Translation{-1014, TARN_CLIENT_ERROR_NOT_SUPPORT},
    Translation{-1012, TARN_CLIENT_ERROR_SDK_41},
    Translation{-1005, TARN_CLIENT_ERROR_SDK_41},
    Translation{-137, TARN_CLIENT_ERROR_PASSWORD},
    Translation{-128, TARN_CLIENT_ERROR_SDK_128},
    Translation{-124, TARN_CLIENT_ERROR_PASSWORD},
};
// Adding or removing a row means changing this count too.
static_assert(kTranslations.size() == 36);

} // namespace

std::int64_t CErrorParser::ParseError(std::int64_t sdkResult, int vendor)
{
    // The vendor comes before the sign: for vendor 5 even a result of 0 is reported as not
    // translated.
    if (std::find(kTranslatedVendors.begin(), kTranslatedVendors.end(), vendor) == kTranslatedVendors.end())
        return TARN_CLIENT_NOT_TRANSLATED;
    if (sdkResult >= 0)
        return TARN_CLIENT_OK;
    for (const Translation& row : kTranslations) {
        if (row.sdkResult == sdkResult)
            return row.client;
    }
    // The cast makes the argument fit %lld on platforms where std::int64_t is long.
    qCDebug(lcDevice, "sdk untreased error = %lld", static_cast<long long>(sdkResult));
    return sdkResult;
}

std::int64_t CErrorParser::ParseFailure(std::int64_t sdkError)
{
    const std::int64_t client = ParseError(sdkError, Tarn_Vendor_Own);
    // With sdkError 0, ParseError answers TARN_CLIENT_OK, which is not negative and so becomes
    // TARN_CLIENT_ERROR_PARAM.
    return client < 0 ? client : static_cast<std::int64_t>(TARN_CLIENT_ERROR_PARAM);
}
