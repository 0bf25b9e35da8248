#include "cloud/CloudIdentity.h"

#include <cstring>

namespace {

template <std::size_t N> std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

} // namespace

CloudIdentity cloudIdentityOf(const AccountVipInfo& record)
{
    return CloudIdentity{fieldText(record.szAppID), fieldText(record.szAppKey), fieldText(record.szAppSecret),
        record.nScrambleModulus};
}
