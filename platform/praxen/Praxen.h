#ifndef PRAXEN_H
#define PRAXEN_H

/*
 * libPraxen: device configuration as fixed-size records.
 *
 * The library holds no configuration. It knows how each record is laid out
 * in parts, and for each part which device configuration it is; a read asks
 * the device for every part through the fetch callback (or the ability
 * callback), a write hands every part to the store callback (or the ability
 * callback). The device is where the state lives.
 *
 * Registration
 *   Praxen_init registers, for one device id, the three callbacks and a user
 *   pointer that is handed back to each of them. A second Praxen_init for the
 *   same id replaces the callbacks for the calls that begin after it.
 *   Praxen_UnInit forgets them and returns once every call for that device
 *   has returned, except calls running on the calling thread itself (so a
 *   callback may unregister its own device without waiting for itself).
 *   After it, no callback of that registration runs again.
 *
 * Threads
 *   Any thread may call any function; calls for one device may overlap. The
 *   callbacks run on the caller's thread, inside the call, and a call
 *   returns only after its callbacks have returned.
 *
 * Records
 *   Sizes are fixed per operation (PRAXEN_*_SIZE where a caller needs one).
 *   A read fills the caller's record only when every part was read: on a
 *   failure the caller's record is untouched. A read starts from the
 *   caller's record, so parts that a device answers by exchange (searches,
 *   the bit-rate tables) take the caller's bytes as their question. A write
 *   stores the parts in order and stops at the first that fails; parts
 *   stored before it stay stored.
 *
 * Results
 *   1 for success, never 0; otherwise a negative device SDK code: a
 *   callback's own negative result, PRAXEN_ERROR_DECLINED for a callback
 *   that answered 0, or one of the PRAXEN_ERROR_* codes below.
 */

#ifdef __cplusplus
extern "C" {
#endif

#define PRAXEN_EXPORT __attribute__((visibility("default")))

enum {
    PRAXEN_OK = 1,
    PRAXEN_ERROR_DECLINED = -1,           /* a callback answered 0 */
    PRAXEN_ERROR_PARAM = -10002,          /* a null record or name, an unknown selector */
    PRAXEN_ERROR_NOT_REGISTERED = -10007, /* no callbacks for the device */
    PRAXEN_ERROR_NOT_SUPPORTED = -11000,  /* the operation has no such direction */
};

/* Fills `buffer` (`size` bytes) with device configuration `config` of a
 * channel (-1 for the device); a result above 0 is success. */
typedef int (*Praxen_FetchCallback)(
    unsigned long config, int channel, char* buffer, unsigned long size, void* user, unsigned long* returned);
/* Stores `buffer` as device configuration `config`; `size` carries the
 * byte count as an integer. A result above 0 is success. */
typedef int (*Praxen_StoreCallback)(
    unsigned long config, int channel, char* buffer, void* size, void* user, unsigned long* reserved);
/* Fills (or, for the store types, sends) the ability record of a type. */
typedef int (*Praxen_AbilityCallback)(
    unsigned long type, int channel, char* record, unsigned long size, void* user, unsigned long* length);

/* The device configurations the records are made of. The device keeps each
 * as bytes of the part's size per channel (-1 for a device-wide part). */
enum {
    PRAXEN_CFG_DISK_CONTROL = 29, /* a disk operation; the device may take minutes */
    PRAXEN_CFG_SYSTEM_VERSION = 1100,
    PRAXEN_CFG_NET_COMMON = 1101,
    PRAXEN_CFG_NET_COMMON_TAIL = 1102,
    PRAXEN_CFG_GENERAL_BODY = 1103,
    PRAXEN_CFG_DISK_INFO = 1104,
    PRAXEN_CFG_ENCODE = 1105,
    PRAXEN_CFG_DISPLAY = 1106,
    PRAXEN_CFG_DISPLAY_TAIL = 1107,
    PRAXEN_CFG_PTZ = 1108,
    PRAXEN_CFG_CAMERA_PARAM = 1109,
    PRAXEN_CFG_CAMERA_VERSION = 1110,
    PRAXEN_CFG_CAMERA_LIGHT_TAIL = 1111,
    PRAXEN_CFG_ABNORMAL_ALARM = 1112,
    PRAXEN_CFG_MOTION_ALARM = 1113,
    PRAXEN_CFG_VIDEO_ANALYSE_ALARM = 1114,
    PRAXEN_CFG_HUMAN_MOTION_ALARM = 1115,
    PRAXEN_CFG_CAR_SHAPE_BODY = 1116,
    PRAXEN_CFG_SHELTER_ALARM = 1117,
    PRAXEN_CFG_VIDEO_LOSS_ALARM = 1118,
    PRAXEN_CFG_ALARM_OUT = 1119,
    PRAXEN_CFG_RECORD = 1120,
    PRAXEN_CFG_RECORD_CONTROL = 1121,
    PRAXEN_CFG_SNAPSHOT = 1122,
    PRAXEN_CFG_SNAP_SCHEDULE = 1123,
    PRAXEN_CFG_DEFAULT_SET = 1124,
    PRAXEN_CFG_RESUME_DEFAULT = 1125, /* restores the selected parts */
    PRAXEN_CFG_USER_MANAGER = 1126,
    PRAXEN_CFG_USER_ADD = 1127,
    PRAXEN_CFG_GROUP_ADD = 1128,
    PRAXEN_CFG_USER_MODIFY = 1129,
    PRAXEN_CFG_GROUP_MODIFY = 1130,
    PRAXEN_CFG_PASSWORD_MODIFY = 1131,
    PRAXEN_CFG_USER_DELETE = 1132, /* a PRAXEN_NAME_SIZE name */
    PRAXEN_CFG_GROUP_DELETE = 1133,
    PRAXEN_CFG_SAFE_QUESTION = 1134,
    PRAXEN_CFG_DIG_CHANNEL = 1135,
    PRAXEN_CFG_DIG_REMOTE_CHANNEL = 1136,
    PRAXEN_CFG_DEVICE_COMM_NET = 1137,
    PRAXEN_CFG_UART = 1138,
    PRAXEN_CFG_AUTO_MAINTAIN = 1139,
    PRAXEN_CFG_UPGRADE = 1140,
    PRAXEN_CFG_EXPORT = 1141,
    PRAXEN_CFG_IMPORT = 1142,
    PRAXEN_CFG_CHANNEL_MODE = 1143,
    PRAXEN_CFG_PLATE_CHECK_ALARM = 1144,
    PRAXEN_CFG_FACE_CHECK_ALARM = 1145,
    PRAXEN_CFG_FACE_MOTION_ALARM = 1146,
    PRAXEN_CFG_BLUR_CHECK_ALARM = 1147,
    PRAXEN_CFG_CHANNEL_NAME = 1148,
    PRAXEN_CFG_DECODER_STATE = 1149,
    PRAXEN_CFG_WIFI_SEARCH = 1150,
    PRAXEN_CFG_LOCAL_DEVICE_SEARCH = 1151,   /* the channel carries the protocol, -1 for all */
    PRAXEN_CFG_DEVICE_SEARCH = 1152,         /* the channel carries the protocol */
    PRAXEN_CFG_CODE_STREAM_VALUE = 1153,     /* + the stream (0 or 1) */
    PRAXEN_CFG_FRAME_CHANGE = 1155,          /* + the stream (0 or 1) */
    PRAXEN_CFG_ALARM_IN_FIRST = 1200,        /* + the alarm input, 0 to PRAXEN_ALARM_INPUTS - 1 */
    PRAXEN_CFG_NET_SERVICE_BASE = 2000,      /* + the net service number */
    PRAXEN_CFG_CAR_SHAPE_STORE = 65540,      /* the car-shape detection document */
    PRAXEN_CFG_JSON_GENERAL = 66541,         /* "General.General" */
    PRAXEN_CFG_JSON_LOCATION = 66542,        /* "General.Location" */
    PRAXEN_CFG_JSON_MAX_PREVIEW = 66543,     /* "fVideo.MaxPreviewNum" */
    PRAXEN_CFG_JSON_DEVICE_DESC = 66544,     /* "Ability.DeviceDesc" */
    PRAXEN_CFG_JSON_FUNCTION_ENABLE = 66545, /* "Ability.FunctionEnable" */
    PRAXEN_CFG_JSON_SPV_SIP = 66546,         /* "NetWork.SPVSIP" */
    PRAXEN_CFG_JSON_TIME_QUERY = 66547,      /* "OPTimeQuery", fetch only */
};

/* A device configuration holds at most PRAXEN_PART_MAX_SIZE bytes (the most
 * the SDK moves in one call): a larger block of a record travels as
 * consecutive parts of that size, the k-th under its id plus k times
 * PRAXEN_CFG_PART_STRIDE (above every id in use and, for the four parts of
 * the largest record, below the ids of the JSON documents). */
enum {
    PRAXEN_PART_MAX_SIZE = 1 << 20,
    PRAXEN_CFG_PART_STRIDE = 10000,
};

/* Ability types the library asks for. */
enum {
    PRAXEN_ABILITY_WHITE_LIGHT = 20,
    PRAXEN_ABILITY_WHITE_LIGHT_STORE = 21,
    PRAXEN_ABILITY_SYSTEM_FUNCTION = 22,
    PRAXEN_ABILITY_CAR_SHAPE = 23,
};

enum {
    PRAXEN_ABILITY_HEADER_SIZE = 144, /* the reply header before an ability's payload */
    PRAXEN_SYSTEM_FUNCTION_SIZE = 243,
    PRAXEN_NAME_SIZE = 64, /* user and group names of the deletions */
    PRAXEN_ALARM_INPUTS = 64,
    PRAXEN_BIT_RATE_VALUES = 32, /* ints of a bit-rate table */
    PRAXEN_VIDEO_FORMAT_SIZE = 32,
    PRAXEN_GENERAL_CONFIG_SIZE = 8956,
    PRAXEN_DIGIT_CHANNEL_CONFIG_SIZE = 1239336,
};

typedef struct {
    unsigned char bytes[PRAXEN_GENERAL_CONFIG_SIZE];
} GENERAL_CONFIG_INFO;
typedef struct {
    unsigned char bytes[PRAXEN_DIGIT_CHANNEL_CONFIG_SIZE];
} DIGIT_CHANNEL_CONFIG_INFO;
typedef struct {
    unsigned char bytes[6632];
} PRAXEN_USER_INFO;
typedef struct {
    unsigned char bytes[6468];
} PRAXEN_GROUP_INFO;
typedef struct {
    unsigned char bytes[6664];
} PRAXEN_MODIFY_USER;
typedef struct {
    unsigned char bytes[6500];
} PRAXEN_MODIFY_GROUP;
typedef struct {
    unsigned char bytes[288];
} PRAXEN_MODIFY_PASSWORD;
typedef struct {
    unsigned char bytes[PRAXEN_VIDEO_FORMAT_SIZE];
} PRAXEN_VIDEO_FORMAT;

PRAXEN_EXPORT int Praxen_init(Praxen_FetchCallback fetch, Praxen_StoreCallback store,
    Praxen_AbilityCallback ability, void* user, unsigned long devId);
PRAXEN_EXPORT int Praxen_UnInit(unsigned long devId);

/* The 243 capability flags of the device (channel -1) or of a channel. */
PRAXEN_EXPORT int Praxen_GetSystemFunction(void* record, unsigned long devId, int channel);

/* Records of the whole device. */
#define PRAXEN_DEVICE_RECORD(get, save)                                                                      \
    PRAXEN_EXPORT int get(void* record, unsigned long devId);                                                \
    PRAXEN_EXPORT int save(void* record, unsigned long devId);
PRAXEN_DEVICE_RECORD(Praxen_GetNetCommonConfigInfo, Praxen_SaveNetCommonConfigInfo)
PRAXEN_DEVICE_RECORD(Praxen_GetSystemVirsionInfo, Praxen_SetSystemVirsionInfo)
PRAXEN_DEVICE_RECORD(Praxen_GetDiskInfo, Praxen_SetDiskCtlInfo)
PRAXEN_DEVICE_RECORD(Praxen_GetAbnormalAlarmConfigInfo, Praxen_SaveAbnormalAlarmConfigInfo)
PRAXEN_DEVICE_RECORD(Praxen_GetAlarmOutConfigInfo, Praxen_SaveAlarmOutConfigInfo)
PRAXEN_DEVICE_RECORD(Praxen_GetDefaultSetInfo, Praxen_ResumeDefault)
PRAXEN_DEVICE_RECORD(Praxen_GetUserManagerSafeQuestion, Praxen_SaveUserManagerSafeQuestion)
PRAXEN_DEVICE_RECORD(Praxen_GetUartConfigInfo, Praxen_SaveUartConfigInfo)
PRAXEN_DEVICE_RECORD(Praxen_GetAutoMaintainConfigInfo, Praxen_SaveAutoMaintainConfigInfo)
PRAXEN_DEVICE_RECORD(Praxen_GetExportConfigInfo, Praxen_SaveImportConfigInfo)
PRAXEN_DEVICE_RECORD(Praxen_GetChannelModeConfigInfo, Praxen_SaveChannelModeConfigInfo)
#undef PRAXEN_DEVICE_RECORD

PRAXEN_EXPORT int Praxen_GetGeneralConfigInfo(GENERAL_CONFIG_INFO* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_SaveGeneralConfigInfo(GENERAL_CONFIG_INFO* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_GetDigChannelInfo(DIGIT_CHANNEL_CONFIG_INFO* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_SaveDigChannelInfo(DIGIT_CHANNEL_CONFIG_INFO* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_GetUserManagerConfigInfo(void* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_GetDigRemoteChannelInfo(void* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_ModifyDeviceCommNetInfo(void* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_GetUpgradeConfigInfo(void* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_GetChannelName(void* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_GetDecorderChannelState(void* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_SearchWifiDevices(void* record, unsigned long devId);

/* The PTZ settings are the device's: a save names a channel, but stores
 * the record that the read (of the device) returns. */
PRAXEN_EXPORT int Praxen_GetPTZConfigInfo(void* record, unsigned long devId);
PRAXEN_EXPORT int Praxen_SavePTZConfigInfo(void* record, int channel, unsigned long devId);

/* Records of one channel. */
#define PRAXEN_CHANNEL_RECORD(get, save)                                                                     \
    PRAXEN_EXPORT int get(void* record, int channel, unsigned long devId);                                   \
    PRAXEN_EXPORT int save(void* record, int channel, unsigned long devId);
PRAXEN_CHANNEL_RECORD(Praxen_GetEncodeConfigInfo, Praxen_SaveEncodeConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetDisplayConfigInfo, Praxen_SaveDisplayConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetCameraParamInfo, Praxen_SaveCameraParamInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetCameraVersionInfo, Praxen_SaveCameraVersionInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetCameraLightInfo, Praxen_SaveCameraLightInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetMotionAlarmConfigInfo, Praxen_SaveMotionAlarmConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetVideoAnalyseAlarmConfigInfo, Praxen_SaveVideoAnalyseAlarmConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetHumanMotionAlarmConfigInfo, Praxen_SaveHumanMotionAlarmConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetCarShapeAlarmConfigInfo, Praxen_SaveCarShapeAlarmConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetShelterAlarmConfigInfo, Praxen_SaveShelterAlarmConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetVideoLossAlarmConfigInfo, Praxen_SaveVideoLossAlarmConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetRecordConfigInfo, Praxen_SaveRecordConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetRecordControlInfo, Praxen_SaveRecordControlInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetSnapshotConfigInfo, Praxen_SaveSnapshotConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetSnapScheduleConfigInfo, Praxen_SaveSnapScheduleConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetPlateCheckAlarmConfigInfo, Praxen_SavePlateCheckAlarmConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetFaceCheckAlarmConfigInfo, Praxen_SaveFaceCheckAlarmConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetFaceMotionCheckAlarmConfigInfo, Praxen_SaveFaceMotionCheckAlarmConfigInfo)
PRAXEN_CHANNEL_RECORD(Praxen_GetBlurCheckAlarmConfigInfo, Praxen_SaveBlurCheckAlarmConfigInfo)
#undef PRAXEN_CHANNEL_RECORD

/* An alarm input (0 to PRAXEN_ALARM_INPUTS - 1) of a channel. */
PRAXEN_EXPORT int Praxen_GetAlarmInConfigInfo(
    void* record, unsigned short input, int channel, unsigned long devId);
PRAXEN_EXPORT int Praxen_SaveAlarmInConfigInfo(
    void* record, unsigned short input, int channel, unsigned long devId);

/* A net service (its number is the index of its capability flag after the
 * first net-service flag; 1001 the DDNS server list, 1005 clears the PMS
 * phone registrations, 1006 and 1007 test the e-mail and FTP settings
 * without storing them). */
PRAXEN_EXPORT int Praxen_GetNetServiceConfigInfo(void* record, int service, unsigned long devId);
PRAXEN_EXPORT int Praxen_SaveNetServiceConfigInfo(void* record, int service, unsigned long devId);

/* Devices that could become digital channels: of every protocol (-1) or of
 * one. */
PRAXEN_EXPORT int Praxen_SearchLocalDeviceList(void* record, int protocol, unsigned long devId);
PRAXEN_EXPORT int Praxen_SearchDeviceList(void* list, int protocol, unsigned long devId);

/* The bit-rate table (PRAXEN_BIT_RATE_VALUES ints, in and out) of a
 * channel's stream (0 main, 1 extra), as the device computes it for its
 * encode settings; Praxen_FrameChange after a change of the video format. */
PRAXEN_EXPORT int Praxen_GetCodeStreamValue(
    void* encode, int channel, int stream, int* table, unsigned long devId);
PRAXEN_EXPORT int Praxen_FrameChange(
    void* encode, int channel, PRAXEN_VIDEO_FORMAT format, int stream, int* table, unsigned long devId);

/* Users and groups of the device. */
PRAXEN_EXPORT int Praxen_AddUserInfo(PRAXEN_USER_INFO user, unsigned long devId);
PRAXEN_EXPORT int Praxen_AddGroupInfo(PRAXEN_GROUP_INFO group, unsigned long devId);
PRAXEN_EXPORT int Praxen_ModifyUserInfo(PRAXEN_MODIFY_USER change, unsigned long devId);
PRAXEN_EXPORT int Praxen_ModifyGroupInfo(PRAXEN_MODIFY_GROUP change, unsigned long devId);
PRAXEN_EXPORT int Praxen_ModifyPassword(PRAXEN_MODIFY_PASSWORD change, unsigned long devId);
/* A name longer than PRAXEN_NAME_SIZE - 1 bytes is refused. */
PRAXEN_EXPORT int Praxen_DeleteUserInfo(const char* name, unsigned long devId);
PRAXEN_EXPORT int Praxen_DeleteGroupInfo(const char* name, unsigned long devId);

#ifdef __cplusplus
}
#endif

#endif /* PRAXEN_H */
