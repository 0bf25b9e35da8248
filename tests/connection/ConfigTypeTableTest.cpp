// The list of configuration types against the numbers hosts and devices
// use: each type's record size, and which directions take the channel.

#include "connection/ConfigTypeTable.h"
#include "connection/ConfigRequestPlan.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace tarn::config;

struct SizedType {
    int type;
    std::size_t size;
};

const SizedType kSizes[] = {
    {0, 243},
    {1, 3532},
    {2, 3024},
    {3, 264},
    {4, 84},
    {5, 716},
    {6, 716},
    {7, 472},
    {8, 2048},
    {10, 2048},
    {11, 212},
    {12, 3024},
    {13, 516},
    {16, 216},
    {17, 1720},
    {18, 472},
    {19, 208},
    {20, 16},
    {21, 452},
    {22, 4484},
    {23, 1380},
    {24, 232},
    {25, 4},
    {26, 56},
    {27, 140},
    {28, 228},
    {29, 140},
    {30, 2104},
    {31, 144},
    {32, 9136},
    {33, 212},
    {34, 168},
    {35, 392},
    {36, 5608},
    {37, 2736},
    {38, 174084},
    {39, 1356},
    {40, 8956},
    {41, 14},
    {42, 3917676},
    {43, 1413672},
    {44, 3917676},
    {45, 17428},
    {46, 80},
    {47, 103788},
    {48, 28496},
    {49, 322768},
    {50, 33800},
    {51, 33796},
    {52, 198420},
    {53, 528},
    {56, 727732},
    {57, 6632},
    {58, 6468},
    {59, 6664},
    {60, 6500},
    {61, 288},
    {62, 6632},
    {63, 6468},
    {64, 727732},
    {65, 1239336},
    {66, 216},
    {67, 137220},
    {69, 3308},
    {70, 3084},
    {71, 65608},
    {72, 13696},
    {73, 4832},
    {74, 2744},
    {75, 2596},
    {76, 18208},
    {77, 4016},
    {78, 48224},
    {188, 84},
    {252, 591112},
    {302, 196092},
    {340, 2},
    {343, 528},
    {344, 33844},
    {345, 9216},
    {347, 472},
    {350, 18432},
    {351, 103788},
    {352, 103788},
    {353, 104},
    {356, 64268},
    {362, 204},
    {367, 196156},
    {500, 322768},
    {503, 322768},
    {504, 5124},
    {507, 5124},
};

TEST(ConfigTypeTable, RecordsHaveTheSizesHostsAndDevicesExchange)
{
    for (const SizedType& expected : kSizes) {
        SCOPED_TRACE(expected.type);
        const ConfigTypeDescriptor* row = findConfigType(expected.type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->size, expected.size) << row->record;
    }
}

TEST(ConfigTypeTable, ListsTheKnownTypesAndNoOthers)
{
    EXPECT_EQ(configTypeCount(), 117u);
    for (int unknown : {-1, 14, 15, 79, 92, 94, 341, 342, 355, 371, 499, 508, 100000})
        EXPECT_EQ(findConfigType(unknown), nullptr) << unknown;

    // The size rules that a reader relies on.
    EXPECT_EQ(findConfigType(3)->read.size, SizeRule::Unchecked);
    EXPECT_EQ(findConfigType(9)->read.size, SizeRule::CallerSize);
    EXPECT_EQ(findConfigType(362)->read.size, SizeRule::Unchecked);
    EXPECT_EQ(findConfigType(369)->read.size, SizeRule::NoRecord);
    EXPECT_EQ(findConfigType(2)->read.size, SizeRule::Record);
    EXPECT_EQ(findConfigType(340)->write.size, SizeRule::CallerSize);
}

TEST(ConfigTypeTable, ChannelGoesToTheOperationsThatTakeOne)
{
    const std::set<int> readsPerChannel{0, 37, 38, 39, 42, 43, 44, 47, 49, 50, 51, 52, 53, 54, 55, 74, 75, 76,
        78, 252, 302, 344, 345, 350, 351, 352, 353, 359, 360, 362, 365, 367, 368, 369, 500, 501, 502, 503,
        504, 505, 506, 507};
    const std::set<int> writesPerChannel{37, 38, 39, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 53, 74, 75, 76,
        78, 93, 252, 302, 340, 344, 345, 346, 348, 349, 350, 351, 352, 353, 354, 358, 359, 360, 362, 366, 367,
        368, 370};
    for (const ConfigTypeDescriptor& row : configTypes()) {
        for (int type = row.first; type <= row.last; ++type) {
            SCOPED_TRACE(type);
            if (row.read.offered()) {
                EXPECT_EQ(row.read.perChannel, readsPerChannel.contains(type));
            }
            if (row.write.offered()) {
                EXPECT_EQ(row.write.perChannel, writesPerChannel.contains(type));
            }
        }
    }
}

TEST(ConfigTypeTable, OneWayTypesAndReleasedRecords)
{
    for (int writeOnly : {6, 10, 25, 46, 57, 58, 59, 60, 61, 62, 63, 68, 93, 343, 346, 347, 348, 349, 354,
             357, 358, 364, 366, 370})
        EXPECT_FALSE(findConfigType(writeOnly)->read.offered()) << writeOnly;
    for (int readOnly : {0, 9, 22, 54, 55, 56, 64, 66, 67, 72, 361, 363, 365, 369, 500})
        EXPECT_FALSE(findConfigType(readOnly)->write.offered()) << readOnly;

    for (const ConfigTypeDescriptor& row : configTypes()) {
        Release expected = Release::None;
        if (row.first == 348 || row.first == 349)
            expected = Release::Array;
        if (row.first == 357 || row.first == 370 || row.first == 504)
            expected = Release::Object;
        EXPECT_EQ(row.release, expected) << row.first;
        EXPECT_FALSE(operationName(row.read.op).empty() && operationName(row.write.op).empty()) << row.first;
    }
    EXPECT_EQ(operationName(findConfigType(12)->write.op), "SetNetRTSPConfig");
}

} // namespace

namespace {

TEST(ConfigRequestPlan, RefusalsComeBeforeAnyDeviceCall)
{
    struct Case {
        const char* why;
        Direction direction;
        int type;
        bool hasRecord;
        int declared;
        Outcome outcome;
        int result;
        std::size_t bytes;
    };
    using enum Direction;
    using enum Outcome;
    const Case cases[] = {
        {"read of the network record", Read, 2, true, 3024, Run, 0, 3024},
        {"read with a wrong size", Read, 2, true, 3000, Report, -1, 0},
        {"read without a buffer", Read, 2, false, 3024, Answer, -1, 0},
        {"PTZ flip needs no buffer", Read, 369, false, 0, Run, 0, 0},
        {"unchecked size, none declared", Read, 3, true, 0, Run, 0, 264},
        {"unchecked size, a larger buffer", Read, 3, true, 300, Run, 0, 264},
        {"unchecked size, a smaller buffer is never overrun", Read, 3, true, 10, Report, -1, 0},
        {"caller's size", Read, 9, true, 77, Run, 0, 77},
        {"unknown type", Read, 15, true, 4, Report, 0, 0},
        {"write-only type read", Read, 6, true, 716, Report, 0, 0},
        {"write copies the record's size", Write, 2, true, 9999, Run, 0, 3024},
        {"write with no size declared", Write, 2, true, 0, Run, 0, 3024},
        {"write from a smaller buffer", Write, 40, true, 100, Report, -1, 0},
        {"write without a buffer", Write, 40, false, 8956, Answer, -1, 0},
        {"read-only type written", Write, 0, true, 243, Report, -25, 0},
        {"unknown type written", Write, 15, true, 4, Report, -25, 0},
        {"raw device configuration", Write, 348, true, 12, Run, 0, 12},
        {"a volume write", Write, 505, true, 5124, Run, 0, 5124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const RequestPlan plan = planRequest(c.direction, c.type, c.hasRecord, c.declared);
        EXPECT_EQ(plan.outcome, c.outcome);
        EXPECT_EQ(plan.result, c.result);
        EXPECT_EQ(plan.bytes, c.bytes);
    }
}

} // namespace
