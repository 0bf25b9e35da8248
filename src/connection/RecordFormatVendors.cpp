#include "connection/RecordFormatVendors.h"

#include "api/TarnDevice.h"

#include <algorithm>
#include <array>

namespace tarn::record {

namespace {

constexpr std::array<int, 6> kFormatVendors{Tarn_Vendor_Own, Tarn_Vendor_Decoder1, Tarn_Vendor_Other,
    Tarn_Vendor_Own8, Tarn_Vendor_Own9, Tarn_Vendor_Own10};

} // namespace

bool followsRecordFormat(int vendor)
{
    return std::find(kFormatVendors.begin(), kFormatVendors.end(), vendor) != kFormatVendors.end();
}

} // namespace tarn::record
