#ifndef VESK_CLOUD_CLIENT_API_H
#define VESK_CLOUD_CLIENT_API_H

/*
 * The cloud-device client: the cloud account's device list and the
 * application update check, spoken over TLS to the cloud-device service.
 *
 * Threads: every call blocks its caller until the service answers or the
 * time-out given to VeskCloudClient_Init passes; calls from several threads
 * are serialised. The server, port and time-out of the last Init apply to
 * every later call of the process.
 *
 * Security: the service's certificate chain and host name are verified under
 * the process's default TLS configuration; an unverified server gets no
 * request (and so no password).
 *
 * Results: greater than 0 success (GetDeviceByUserName: 0 or more), otherwise
 * one of VeskCloudResult. No call returns -1.
 *
 * Texts are NUL-terminated in their fixed fields; longer values are cut to the
 * field. Every byte not named in a record is zero.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VESK_CLOUD_API __attribute__((visibility("default")))

enum VeskCloudResult {
    VESK_CLOUD_OK = 1,
    VESK_CLOUD_ERROR_NOT_INIT = -2,       /* no VeskCloudClient_Init yet */
    VESK_CLOUD_ERROR_CONNECT = -3,        /* the server could not be reached */
    VESK_CLOUD_ERROR_TLS = -4,            /* the server's certificate was not accepted */
    VESK_CLOUD_ERROR_CLOSED = -6,         /* the server closed the connection without an answer */
    VESK_CLOUD_ERROR_TIMEOUT = -12,       /* no answer within the time-out */
    VESK_CLOUD_ERROR_DEVICE_EXISTS = -13, /* the account already has a device with that serial */
    VESK_CLOUD_ERROR_NO_DEVICE = -14,     /* the account has no device with that serial */
    VESK_CLOUD_ERROR_ARGUMENT = -20,      /* a null pointer or an unusable value */
    VESK_CLOUD_ERROR_NO_ACCOUNT = -21,    /* no such account */
    VESK_CLOUD_ERROR_PASSWORD = -22,      /* wrong password */
    VESK_CLOUD_ERROR_PROTOCOL = -30       /* an answer that could not be read */
};

/* Room of the device buffer of VeskCloudClient_GetDeviceByUserName. */
#define VESK_CLOUD_MAX_DEVICES 100

/* One device of the cloud account, 180 bytes. */
typedef struct CloudDeviceEntry {
    char serial[20];
    char name[64];
    char reserved[64];
    char userName[16];
    char password[16];
} CloudDeviceEntry;

/* A device to add to the cloud account, 256 bytes. */
typedef struct CloudAddDeviceInfo {
    char serial[32];
    char name[64];
    char reserved[64];
    char address[32];
    char port[32]; /* decimal text */
    char userName[16];
    char password[16];
} CloudAddDeviceInfo;

/* The update check's question and answer, 1188 bytes. */
typedef struct CloudUpdateInfo {
    int32_t result;    /* out: 1 an update exists, 0 none */
    char ident[32];    /* in: who asks; out: as the service returned it */
    char version[128]; /* out: the version offered */
    char notes[1024];  /* out: its description (for example where to get it) */
} CloudUpdateInfo;

/* The version of the asking application, 71936 bytes. */
typedef struct CloudAppVersion {
    char reserved0[4];
    char version[64]; /* at 4 */
    char date[64];    /* at 68, "YYYY-MM-DD-HH" */
    char reserved1[71936 - 132];
} CloudAppVersion;

/* Points the client at the service and checks that it answers (TLS verified).
 * Result 1, or an error. Blocks up to timeoutMs. */
VESK_CLOUD_API int VeskCloudClient_Init(const char* server, int port, int timeoutMs);

/* Adds the device to the account. 1; -13 when its serial is there already. */
VESK_CLOUD_API int VeskCloudClient_AddDevice(
    const char* account, const char* password, CloudAddDeviceInfo device);

/* Changes name, user name and password of the account's device named by its
 * serial. 1; -14 when the account has no such device. */
VESK_CLOUD_API int VeskCloudClient_ChangeDevInfo(
    CloudDeviceEntry* device, const char* account, const char* password);

/* Removes the device from the account. 1; -14 when it is not there. */
VESK_CLOUD_API int VeskCloudClient_DeleteDevice(
    const char* serial, const char* account, const char* password);

/* Writes at most VESK_CLOUD_MAX_DEVICES entries of the account's devices into
 * `buffer` and returns how many devices the account has, which may exceed the
 * entries written: callers read min(result, VESK_CLOUD_MAX_DEVICES). */
VESK_CLOUD_API int VeskCloudClient_GetDeviceByUserName(
    CloudDeviceEntry* buffer, const char* account, const char* password);

/* Asks whether an update exists for `version`; fills info's result and texts.
 * Returns info->result (0 or more), or an error. `kind` is reserved (pass 1). */
VESK_CLOUD_API int VeskCloudClient_TestUpdate(CloudUpdateInfo* info, CloudAppVersion* version, int kind);

#ifdef __cplusplus
}

static_assert(sizeof(CloudDeviceEntry) == 180);
static_assert(offsetof(CloudDeviceEntry, name) == 20);
static_assert(offsetof(CloudDeviceEntry, userName) == 148);
static_assert(offsetof(CloudDeviceEntry, password) == 164);
static_assert(sizeof(CloudAddDeviceInfo) == 256);
static_assert(offsetof(CloudAddDeviceInfo, name) == 32);
static_assert(offsetof(CloudAddDeviceInfo, address) == 160);
static_assert(offsetof(CloudAddDeviceInfo, port) == 192);
static_assert(offsetof(CloudAddDeviceInfo, userName) == 224);
static_assert(offsetof(CloudAddDeviceInfo, password) == 240);
static_assert(sizeof(CloudUpdateInfo) == 1188);
static_assert(offsetof(CloudUpdateInfo, ident) == 4);
static_assert(offsetof(CloudUpdateInfo, version) == 36);
static_assert(offsetof(CloudUpdateInfo, notes) == 164);
static_assert(sizeof(CloudAppVersion) == 71936);
static_assert(offsetof(CloudAppVersion, version) == 4);
static_assert(offsetof(CloudAppVersion, date) == 68);
#endif

#endif
