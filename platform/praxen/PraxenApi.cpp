// The exported operations: each names its record's layout and direction.

#include "Praxen.h"
#include "PraxenLayout.h"
#include "PraxenRegistry.h"
#include "PraxenTransfer.h"

#include <cstring>

namespace {

using namespace praxen;

template <std::size_t Size, unsigned long Id> const RecordLayout& plain()
{
    static const RecordLayout layout = plainRecord(Size, Id);
    return layout;
}
template <std::size_t Size, unsigned long Id> const RecordLayout& fetched()
{
    static const RecordLayout layout = fetchedRecord(Size, Id);
    return layout;
}
template <std::size_t Size, unsigned long Id> const RecordLayout& action()
{
    static const RecordLayout layout = actionRecord(Size, Id);
    return layout;
}

constexpr int kDevice = -1;
constexpr int kStreams = 2;

int readDevice(const RecordLayout& layout, void* record, unsigned long devId)
{
    return readRecord(layout, record, kDevice, devId);
}
int writeDevice(const RecordLayout& layout, const void* record, unsigned long devId)
{
    return writeRecord(layout, record, kDevice, devId);
}

int deleteByName(unsigned long id, const char* name, unsigned long devId)
{
    if (name == nullptr)
        return PRAXEN_ERROR_PARAM;
    char field[PRAXEN_NAME_SIZE] = {};
    const std::size_t length = strnlen(name, sizeof field);
    if (length == sizeof field)
        return PRAXEN_ERROR_PARAM;
    std::memcpy(field, name, length);
    return writeDevice(actionRecord(sizeof field, id), field, devId);
}

bool validStream(int stream) { return stream >= 0 && stream < kStreams; }

// The bit-rate tables are exchanged: the caller's table is the question.
int exchangeTable(unsigned long id, int channel, void* question, std::size_t size, unsigned long devId)
{
    return readRecord(fetchedRecord(size, id), question, channel, devId);
}

} // namespace

extern "C" {

int Praxen_init(Praxen_FetchCallback fetch, Praxen_StoreCallback store, Praxen_AbilityCallback ability,
    void* user, unsigned long devId)
{
    if (fetch == nullptr || store == nullptr || ability == nullptr)
        return PRAXEN_ERROR_PARAM;
    registerDevice(devId, {fetch, store, ability, user});
    return PRAXEN_OK;
}

int Praxen_UnInit(unsigned long devId)
{
    unregisterDevice(devId);
    return PRAXEN_OK;
}

int Praxen_GetSystemFunction(void* record, unsigned long devId, int channel)
{
    return readRecord(systemFunctionLayout(), record, channel, devId);
}

#define PRAXEN_DEVICE_PAIR(get, save, layout)                                                                \
    int get(void* record, unsigned long devId) { return readDevice(layout, record, devId); }                 \
    int save(void* record, unsigned long devId) { return writeDevice(layout, record, devId); }
PRAXEN_DEVICE_PAIR(Praxen_GetNetCommonConfigInfo, Praxen_SaveNetCommonConfigInfo, netCommonLayout())
PRAXEN_DEVICE_PAIR(Praxen_GetSystemVirsionInfo, Praxen_SetSystemVirsionInfo, systemVersionLayout())
PRAXEN_DEVICE_PAIR(Praxen_GetDiskInfo, Praxen_SetDiskCtlInfo, diskLayout())
PRAXEN_DEVICE_PAIR(Praxen_GetAbnormalAlarmConfigInfo, Praxen_SaveAbnormalAlarmConfigInfo,
    (plain<28496, PRAXEN_CFG_ABNORMAL_ALARM>()))
PRAXEN_DEVICE_PAIR(
    Praxen_GetAlarmOutConfigInfo, Praxen_SaveAlarmOutConfigInfo, (plain<528, PRAXEN_CFG_ALARM_OUT>()))
PRAXEN_DEVICE_PAIR(Praxen_GetDefaultSetInfo, Praxen_ResumeDefault, defaultSetLayout())
PRAXEN_DEVICE_PAIR(Praxen_GetUserManagerSafeQuestion, Praxen_SaveUserManagerSafeQuestion,
    (plain<4016, PRAXEN_CFG_SAFE_QUESTION>()))
PRAXEN_DEVICE_PAIR(Praxen_GetUartConfigInfo, Praxen_SaveUartConfigInfo, (plain<3308, PRAXEN_CFG_UART>()))
PRAXEN_DEVICE_PAIR(Praxen_GetAutoMaintainConfigInfo, Praxen_SaveAutoMaintainConfigInfo, autoMaintainLayout())
PRAXEN_DEVICE_PAIR(Praxen_GetExportConfigInfo, Praxen_SaveImportConfigInfo, exportImportLayout())
PRAXEN_DEVICE_PAIR(Praxen_GetChannelModeConfigInfo, Praxen_SaveChannelModeConfigInfo,
    (plain<4832, PRAXEN_CFG_CHANNEL_MODE>()))
#undef PRAXEN_DEVICE_PAIR

int Praxen_GetGeneralConfigInfo(GENERAL_CONFIG_INFO* record, unsigned long devId)
{
    return readDevice(generalLayout(), record, devId);
}
int Praxen_SaveGeneralConfigInfo(GENERAL_CONFIG_INFO* record, unsigned long devId)
{
    return writeDevice(generalLayout(), record, devId);
}
int Praxen_GetDigChannelInfo(DIGIT_CHANNEL_CONFIG_INFO* record, unsigned long devId)
{
    return readDevice(plain<PRAXEN_DIGIT_CHANNEL_CONFIG_SIZE, PRAXEN_CFG_DIG_CHANNEL>(), record, devId);
}
int Praxen_SaveDigChannelInfo(DIGIT_CHANNEL_CONFIG_INFO* record, unsigned long devId)
{
    return writeDevice(plain<PRAXEN_DIGIT_CHANNEL_CONFIG_SIZE, PRAXEN_CFG_DIG_CHANNEL>(), record, devId);
}

#define PRAXEN_DEVICE_READ(get, layout)                                                                      \
    int get(void* record, unsigned long devId) { return readDevice(layout, record, devId); }
PRAXEN_DEVICE_READ(Praxen_GetUserManagerConfigInfo, (fetched<727732, PRAXEN_CFG_USER_MANAGER>()))
PRAXEN_DEVICE_READ(Praxen_GetDigRemoteChannelInfo, (fetched<216, PRAXEN_CFG_DIG_REMOTE_CHANNEL>()))
PRAXEN_DEVICE_READ(Praxen_GetUpgradeConfigInfo, (fetched<2988, PRAXEN_CFG_UPGRADE>()))
PRAXEN_DEVICE_READ(Praxen_GetChannelName, (fetched<4096, PRAXEN_CFG_CHANNEL_NAME>()))
PRAXEN_DEVICE_READ(Praxen_GetDecorderChannelState, (fetched<13696, PRAXEN_CFG_DECODER_STATE>()))
PRAXEN_DEVICE_READ(Praxen_SearchWifiDevices, (fetched<4484, PRAXEN_CFG_WIFI_SEARCH>()))
PRAXEN_DEVICE_READ(Praxen_GetPTZConfigInfo, ptzLayout())
#undef PRAXEN_DEVICE_READ

int Praxen_ModifyDeviceCommNetInfo(void* record, unsigned long devId)
{
    return writeDevice(action<400, PRAXEN_CFG_DEVICE_COMM_NET>(), record, devId);
}

int Praxen_SavePTZConfigInfo(void* record, int channel, unsigned long devId)
{
    return writeRecord(ptzLayout(), record, channel, devId);
}

#define PRAXEN_CHANNEL_PAIR(get, save, layout)                                                               \
    int get(void* record, int channel, unsigned long devId)                                                  \
    {                                                                                                        \
        return readRecord(layout, record, channel, devId);                                                   \
    }                                                                                                        \
    int save(void* record, int channel, unsigned long devId)                                                 \
    {                                                                                                        \
        return writeRecord(layout, record, channel, devId);                                                  \
    }
PRAXEN_CHANNEL_PAIR(
    Praxen_GetEncodeConfigInfo, Praxen_SaveEncodeConfigInfo, (plain<3917676, PRAXEN_CFG_ENCODE>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetDisplayConfigInfo, Praxen_SaveDisplayConfigInfo, displayLayout())
PRAXEN_CHANNEL_PAIR(
    Praxen_GetCameraParamInfo, Praxen_SaveCameraParamInfo, (plain<103788, PRAXEN_CFG_CAMERA_PARAM>()))
PRAXEN_CHANNEL_PAIR(
    Praxen_GetCameraVersionInfo, Praxen_SaveCameraVersionInfo, (plain<18432, PRAXEN_CFG_CAMERA_VERSION>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetCameraLightInfo, Praxen_SaveCameraLightInfo, cameraLightLayout())
PRAXEN_CHANNEL_PAIR(Praxen_GetMotionAlarmConfigInfo, Praxen_SaveMotionAlarmConfigInfo,
    (plain<322768, PRAXEN_CFG_MOTION_ALARM>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetVideoAnalyseAlarmConfigInfo, Praxen_SaveVideoAnalyseAlarmConfigInfo,
    (plain<48224, PRAXEN_CFG_VIDEO_ANALYSE_ALARM>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetHumanMotionAlarmConfigInfo, Praxen_SaveHumanMotionAlarmConfigInfo,
    (plain<196092, PRAXEN_CFG_HUMAN_MOTION_ALARM>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetCarShapeAlarmConfigInfo, Praxen_SaveCarShapeAlarmConfigInfo, carShapeLayout())
PRAXEN_CHANNEL_PAIR(Praxen_GetShelterAlarmConfigInfo, Praxen_SaveShelterAlarmConfigInfo,
    (plain<33800, PRAXEN_CFG_SHELTER_ALARM>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetVideoLossAlarmConfigInfo, Praxen_SaveVideoLossAlarmConfigInfo,
    (plain<33796, PRAXEN_CFG_VIDEO_LOSS_ALARM>()))
PRAXEN_CHANNEL_PAIR(
    Praxen_GetRecordConfigInfo, Praxen_SaveRecordConfigInfo, (plain<2736, PRAXEN_CFG_RECORD>()))
PRAXEN_CHANNEL_PAIR(
    Praxen_GetRecordControlInfo, Praxen_SaveRecordControlInfo, (plain<174084, PRAXEN_CFG_RECORD_CONTROL>()))
PRAXEN_CHANNEL_PAIR(
    Praxen_GetSnapshotConfigInfo, Praxen_SaveSnapshotConfigInfo, (plain<1356, PRAXEN_CFG_SNAPSHOT>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetSnapScheduleConfigInfo, Praxen_SaveSnapScheduleConfigInfo,
    (plain<591112, PRAXEN_CFG_SNAP_SCHEDULE>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetPlateCheckAlarmConfigInfo, Praxen_SavePlateCheckAlarmConfigInfo,
    (plain<2744, PRAXEN_CFG_PLATE_CHECK_ALARM>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetFaceCheckAlarmConfigInfo, Praxen_SaveFaceCheckAlarmConfigInfo,
    (plain<18208, PRAXEN_CFG_FACE_CHECK_ALARM>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetFaceMotionCheckAlarmConfigInfo, Praxen_SaveFaceMotionCheckAlarmConfigInfo,
    (plain<33844, PRAXEN_CFG_FACE_MOTION_ALARM>()))
PRAXEN_CHANNEL_PAIR(Praxen_GetBlurCheckAlarmConfigInfo, Praxen_SaveBlurCheckAlarmConfigInfo,
    (plain<2596, PRAXEN_CFG_BLUR_CHECK_ALARM>()))
#undef PRAXEN_CHANNEL_PAIR

namespace {
constexpr std::size_t kAlarmInputSize = 198420;
}

int Praxen_GetAlarmInConfigInfo(void* record, unsigned short input, int channel, unsigned long devId)
{
    if (input >= PRAXEN_ALARM_INPUTS)
        return PRAXEN_ERROR_PARAM;
    return readRecord(
        plainRecord(kAlarmInputSize, PRAXEN_CFG_ALARM_IN_FIRST + input), record, channel, devId);
}

int Praxen_SaveAlarmInConfigInfo(void* record, unsigned short input, int channel, unsigned long devId)
{
    if (input >= PRAXEN_ALARM_INPUTS)
        return PRAXEN_ERROR_PARAM;
    return writeRecord(
        plainRecord(kAlarmInputSize, PRAXEN_CFG_ALARM_IN_FIRST + input), record, channel, devId);
}

int Praxen_GetNetServiceConfigInfo(void* record, int service, unsigned long devId)
{
    const RecordLayout* layout = netServiceLayout(service);
    return layout == nullptr ? PRAXEN_ERROR_PARAM : readDevice(*layout, record, devId);
}

int Praxen_SaveNetServiceConfigInfo(void* record, int service, unsigned long devId)
{
    const RecordLayout* layout = netServiceLayout(service);
    return layout == nullptr ? PRAXEN_ERROR_PARAM : writeDevice(*layout, record, devId);
}

int Praxen_SearchLocalDeviceList(void* record, int protocol, unsigned long devId)
{
    return readRecord(fetched<72000, PRAXEN_CFG_LOCAL_DEVICE_SEARCH>(), record, protocol, devId);
}

int Praxen_SearchDeviceList(void* list, int protocol, unsigned long devId)
{
    return readRecord(fetched<137220, PRAXEN_CFG_DEVICE_SEARCH>(), list, protocol, devId);
}

int Praxen_GetCodeStreamValue(void* encode, int channel, int stream, int* table, unsigned long devId)
{
    if (encode == nullptr || table == nullptr || !validStream(stream))
        return PRAXEN_ERROR_PARAM;
    return exchangeTable(PRAXEN_CFG_CODE_STREAM_VALUE + static_cast<unsigned long>(stream), channel, table,
        PRAXEN_BIT_RATE_VALUES * sizeof(int), devId);
}

int Praxen_FrameChange(
    void* encode, int channel, PRAXEN_VIDEO_FORMAT format, int stream, int* table, unsigned long devId)
{
    if (encode == nullptr || table == nullptr || !validStream(stream))
        return PRAXEN_ERROR_PARAM;
    struct {
        PRAXEN_VIDEO_FORMAT format;
        int table[PRAXEN_BIT_RATE_VALUES];
    } question{};
    question.format = format;
    std::memcpy(question.table, table, sizeof question.table);
    const int result = exchangeTable(PRAXEN_CFG_FRAME_CHANGE + static_cast<unsigned long>(stream), channel,
        &question, sizeof question, devId);
    if (result == PRAXEN_OK)
        std::memcpy(table, question.table, sizeof question.table);
    return result;
}

int Praxen_AddUserInfo(PRAXEN_USER_INFO user, unsigned long devId)
{
    return writeDevice(action<sizeof user, PRAXEN_CFG_USER_ADD>(), &user, devId);
}
int Praxen_AddGroupInfo(PRAXEN_GROUP_INFO group, unsigned long devId)
{
    return writeDevice(action<sizeof group, PRAXEN_CFG_GROUP_ADD>(), &group, devId);
}
int Praxen_ModifyUserInfo(PRAXEN_MODIFY_USER change, unsigned long devId)
{
    return writeDevice(action<sizeof change, PRAXEN_CFG_USER_MODIFY>(), &change, devId);
}
int Praxen_ModifyGroupInfo(PRAXEN_MODIFY_GROUP change, unsigned long devId)
{
    return writeDevice(action<sizeof change, PRAXEN_CFG_GROUP_MODIFY>(), &change, devId);
}
int Praxen_ModifyPassword(PRAXEN_MODIFY_PASSWORD change, unsigned long devId)
{
    return writeDevice(action<sizeof change, PRAXEN_CFG_PASSWORD_MODIFY>(), &change, devId);
}
int Praxen_DeleteUserInfo(const char* name, unsigned long devId)
{
    return deleteByName(PRAXEN_CFG_USER_DELETE, name, devId);
}
int Praxen_DeleteGroupInfo(const char* name, unsigned long devId)
{
    return deleteByName(PRAXEN_CFG_GROUP_DELETE, name, devId);
}

} // extern "C"
