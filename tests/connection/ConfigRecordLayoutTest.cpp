// The host's records and the configuration library agree on where each
// device document sits: what the device answers for a document arrives in
// the host record's field of that name.

#include "../platform/FakeConfigDevice.h"
#include "Praxen.h"
#include "TarnConfigRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tarn::test::FakeConfigDevice;

constexpr unsigned long kDevice = 21;
constexpr int kChannel = 3;

struct Field {
    std::size_t offset;
    std::size_t size;
    unsigned long config; // what the device keeps the field under
    int channel;
};

struct Record {
    const char* name;
    std::size_t size;
    int (*read)(void* record, int channel, unsigned long devId);
    std::vector<Field> fields;
};

#define FIELD(Record, member, config, channel)                                                               \
    Field { offsetof(Record, member), sizeof(Record::member), config, channel }

const Record kRecords[] = {
    {"system version", sizeof(tagTarn_SysVersionInfo),
        [](void* r, int, unsigned long d) { return Praxen_GetSystemVirsionInfo(r, d); },
        {FIELD(tagTarn_SysVersionInfo, MaxPreviewNum, PRAXEN_CFG_JSON_MAX_PREVIEW, -1),
            FIELD(tagTarn_SysVersionInfo, DeviceDesc, PRAXEN_CFG_JSON_DEVICE_DESC, -1),
            FIELD(tagTarn_SysVersionInfo, DeviceClock, PRAXEN_CFG_JSON_TIME_QUERY, -1)}},
    {"general", sizeof(tagTarn_GeneralConfig),
        [](void* r, int, unsigned long d) {
            return Praxen_GetGeneralConfigInfo(static_cast<GENERAL_CONFIG_INFO*>(r), d);
        },
        {FIELD(tagTarn_GeneralConfig, General, PRAXEN_CFG_JSON_GENERAL, -1),
            FIELD(tagTarn_GeneralConfig, Location, PRAXEN_CFG_JSON_LOCATION, -1),
            FIELD(tagTarn_GeneralConfig, FunctionEnable, PRAXEN_CFG_JSON_FUNCTION_ENABLE, -1)}},
    {"display", sizeof(tagTarn_OUTPUT_MODE_CONFIG_INFO), Praxen_GetDisplayConfigInfo,
        // The display block is larger than one device configuration: two parts.
        {{0, PRAXEN_PART_MAX_SIZE, PRAXEN_CFG_DISPLAY, kChannel},
            {PRAXEN_PART_MAX_SIZE, sizeof(tagTarn_OUTPUT_MODE_CONFIG_INFO::display) - PRAXEN_PART_MAX_SIZE,
                PRAXEN_CFG_DISPLAY + unsigned{PRAXEN_CFG_PART_STRIDE}, kChannel},
            {offsetof(tagTarn_OUTPUT_MODE_CONFIG_INFO, general) + offsetof(tagTarn_GeneralConfig, Location),
                sizeof(tagTarn_GeneralLocation), PRAXEN_CFG_JSON_LOCATION, -1}}},
    {"network", sizeof(tagTarn_NetworkConfig),
        [](void* r, int, unsigned long d) { return Praxen_GetNetCommonConfigInfo(r, d); },
        {FIELD(tagTarn_NetworkConfig, RTSP, PRAXEN_CFG_NET_SERVICE_BASE + 19, -1)}},
    {"spvmn", sizeof(tagTarn_SPVMN_Config),
        [](void* r, int, unsigned long d) { return Praxen_GetNetServiceConfigInfo(r, 28, d); },
        {FIELD(tagTarn_SPVMN_Config, SpvSip, PRAXEN_CFG_JSON_SPV_SIP, -1)}},
    {"auto maintain", sizeof(tagTarn_AutoMaintainConfigInfo),
        [](void* r, int, unsigned long d) { return Praxen_GetAutoMaintainConfigInfo(r, d); },
        {FIELD(tagTarn_AutoMaintainConfigInfo, upgrade, PRAXEN_CFG_UPGRADE, -1)}},
    {"camera light", sizeof(tagTarn_CameraLightConfig), Praxen_GetCameraLightInfo,
        {FIELD(tagTarn_CameraLightConfig, WhiteLight, PRAXEN_ABILITY_WHITE_LIGHT, kChannel)}},
    {"car shape", sizeof(tagTarn_CarShapeDetectConfig), Praxen_GetCarShapeAlarmConfigInfo,
        {FIELD(tagTarn_CarShapeDetectConfig, CarShape, PRAXEN_CFG_CAR_SHAPE_STORE, kChannel)}},
};

TEST(ConfigRecordLayout, EachDeviceDocumentLandsInItsNamedField)
{
    FakeConfigDevice device;
    ASSERT_EQ(device.registerAs(kDevice), PRAXEN_OK);
    for (const Record& record : kRecords) {
        SCOPED_TRACE(record.name);
        char mark = 'a';
        for (const Field& field : record.fields)
            device.stored[{field.config, field.channel}] = std::vector<char>(field.size, mark++);

        std::vector<char> bytes(record.size, 0);
        ASSERT_EQ(record.read(bytes.data(), kChannel, kDevice), PRAXEN_OK);
        mark = 'a';
        for (const Field& field : record.fields) {
            const std::vector<char> expected(field.size, mark++);
            const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(field.offset);
            EXPECT_TRUE(std::vector<char>(begin, begin + static_cast<std::ptrdiff_t>(field.size)) == expected)
                << "field at " << field.offset;
        }
    }
    Praxen_UnInit(kDevice);
}

TEST(ConfigRecordLayout, LibraryRecordsHaveTheHostSizes)
{
    EXPECT_EQ(sizeof(GENERAL_CONFIG_INFO), sizeof(tagTarn_GeneralConfig));
    EXPECT_EQ(sizeof(DIGIT_CHANNEL_CONFIG_INFO), sizeof(tagTarn_DigitalChannelConfig));
    EXPECT_EQ(sizeof(PRAXEN_USER_INFO), sizeof(tagTarn_DeviceUserInfo));
    EXPECT_EQ(sizeof(PRAXEN_GROUP_INFO), sizeof(tagTarn_UserGroupInfo));
    EXPECT_EQ(sizeof(PRAXEN_MODIFY_USER), sizeof(tagTarn_ConfigModifyUser));
    EXPECT_EQ(sizeof(PRAXEN_MODIFY_GROUP), sizeof(tagTarn_ConfigModifyGroup));
    EXPECT_EQ(sizeof(PRAXEN_MODIFY_PASSWORD), sizeof(tagTarn_ConfigModifyPassword));
    EXPECT_EQ(std::size_t{PRAXEN_SYSTEM_FUNCTION_SIZE}, sizeof(tagTarn_SystemFunction));
    EXPECT_EQ(std::size_t{PRAXEN_NAME_SIZE}, kTarnDeviceUserNameSize);
}

} // namespace
