#include "decode/DecodeVendor.h"

#include <array>

namespace tarn::decode {

namespace {

constexpr std::uint32_t vendors(std::initializer_list<int> codes)
{
    std::uint32_t mask = 0;
    for (int code : codes)
        mask |= 1u << code;
    return mask;
}

struct VendorSetRow {
    VendorSet set;
    std::uint32_t members; // bit n: vendor n
};

constexpr std::array<VendorSetRow, 5> kVendorSets{{
    {VendorSet::Player, vendors({0, 1, 8, 9, 10})},
    {VendorSet::Open, vendors({0, 1, 5, 8, 9, 10})},
    {VendorSet::File, vendors({0, 1, 5, 6, 8, 9, 10})},
    {VendorSet::TalkInput, vendors({0, 1, 8, 9})},
    {VendorSet::PictureSize, vendors({0, 8, 9, 10})},
}};

constexpr int kVendorBits = 32;

} // namespace

bool inVendorSet(VendorSet set, int vendor)
{
    if (vendor < 0 || vendor >= kVendorBits)
        return false;
    for (const VendorSetRow& row : kVendorSets) {
        if (row.set == set)
            return (row.members >> vendor) & 1u;
    }
    return false;
}

} // namespace tarn::decode
