#pragma once

#include <QString>
#include <QTime>

#include <array>
#include <cstddef>
#include <cstdint>

// Storage settings. The live-view record check reads only the record-file
// length, and treats 0 as its own default; the other fields keep their
// construction values.
struct storage_config_t {
    std::array<QString, 4> folders;
    int nStorageMode = 1;
    int nRecordFileMinutes = 0;
    bool bOverwrite = false;
    int nReserveValue = 15;
    int nReserved = 0;
};

// The settings record embedded in the data store; it holds its construction
// values for the run.
struct SYSTEM_CONFIG {
    QString language = QStringLiteral("English");
    int nValue1 = 0;
    int nValue2 = 0;
    QString text;
    int nValue3 = 0;
    std::array<bool, 5> flags{};
    int nValue4 = 0;
    QTime timeOfDay = QTime(0, 0);
    storage_config_t storage;
    std::int64_t lValue = 0;
};

constexpr std::size_t kIdentityTextSize = 64;

// Application identity handed to the device network SDK at start-up.
struct AccountInfo {
    char szIdentity1[kIdentityTextSize]; // 32 lower-case hex digits, zero-padded
    char szIdentity2[kIdentityTextSize];
    char szIdentity3[kIdentityTextSize];
    std::int32_t nKind; // 1
};

// Application identity of the HTTPS cloud client.
struct AccountVipInfo {
    char szAppID[kIdentityTextSize];     // zero-padded text
    char szAppKey[kIdentityTextSize];    // 32 lower-case hex digits, zero-padded
    char szAppSecret[kIdentityTextSize]; // 32 lower-case hex digits, zero-padded
    std::int32_t nScrambleModulus;       // 8
};

static_assert(sizeof(AccountInfo) == 196);
static_assert(offsetof(AccountInfo, szIdentity2) == 64);
static_assert(offsetof(AccountInfo, szIdentity3) == 128);
static_assert(offsetof(AccountInfo, nKind) == 192);
static_assert(sizeof(AccountVipInfo) == 196);
static_assert(offsetof(AccountVipInfo, szAppKey) == 64);
static_assert(offsetof(AccountVipInfo, szAppSecret) == 128);
static_assert(offsetof(AccountVipInfo, nScrambleModulus) == 192);
