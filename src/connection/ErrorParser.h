#pragma once

#include <cstdint>

// Translation of the device SDK's results into the library's client results
// (TarnErrors.h). No state; any thread.
class CErrorParser {
public:
    // For a device of a vendor the SDK serves (0, 8 or 9): 1 for an SDK
    // result of 0 or more, the client code of a known failure, and any other
    // failure unchanged (noted on tarn.device as "sdk untreased error = %d",
    // so that the host still sees the SDK's number). For any other vendor
    // TARN_CLIENT_NOT_TRANSLATED (0), whatever the result. `vendor` takes a
    // tagTarn_DeviceVendor value.
    static std::int64_t ParseError(std::int64_t sdkResult, int vendor);

    // The client code of a call the SDK reported failed, from its last
    // error: as ParseError for the maker's devices, but never a success, so
    // a failure without a code (last error 0) gives TARN_CLIENT_ERROR_PARAM.
    static std::int64_t ParseFailure(std::int64_t sdkError);
};
