#pragma once

// Result codes of the library. Success is 1 for operations that act; lookups
// and yes/no questions give 1 or 0; every failure is one of these negative
// values. Functions say which of them they return.
enum TarnClientError {
    TARN_CLIENT_OK = 1,
    TARN_CLIENT_NOT_TRANSLATED = 0, // the device's vendor is not one the device SDK serves

    TARN_CLIENT_ERROR_PARAM = -1,           // bad argument, or a failure without a finer code
    TARN_CLIENT_ERROR_DEVICE_NOTEXIST = -2, // no device (or record) with that id
    TARN_CLIENT_ERROR_NOT_LOGIN = -3,       // the device has no login: not online
    TARN_CLIENT_ERROR_TIMEOUT = -4,         // the device or server did not answer in time
    TARN_CLIENT_ERROR_NETWORK = -5,         // the cloud client could not reach its server
    TARN_CLIENT_ERROR_GROUP_NOTEXIST = -6,  // the group of a device being added does not exist
    TARN_CLIENT_ERROR_PASSWORD = -7,        // wrong password, refused user name or refused change
    TARN_CLIENT_ERROR_NO_USER = -8,         // no such user
    TARN_CLIENT_ERROR_SDK_10 = -10,
    TARN_CLIENT_ERROR_SDK_11 = -11,
    TARN_CLIENT_ERROR_DEVICE_NAMEHASEXIST = -12, // a device with that name exists
    TARN_CLIENT_ERROR_DEVICE_IPHASEXIST = -13,   // a device with that address and port exists
    TARN_CLIENT_ERROR_DEVICE_CLOUND_EXIST = -13, // a device with that cloud serial exists
    TARN_CLIENT_ERROR_SDK_15 = -15,
    TARN_CLIENT_ERROR_SDK_21 = -21,
    TARN_CLIENT_ERROR_NO_WINDOW = -23,   // no usable window
    TARN_CLIENT_ERROR_NOT_SUPPORT = -25, // the device or the library does not offer it
    TARN_CLIENT_ERROR_SDK_27 = -27,
    TARN_CLIENT_ERROR_SDK_28 = -28,
    TARN_CLIENT_ERROR_VIEW_NAMEHASEXIST = -33, // a view layout with that name exists
    TARN_CLIENT_ERROR_WINDOW_NOTEXIST = -37,   // the window does not exist
    TARN_CLIENT_ERROR_USER_NAMEHASEXIST = -38, // a user with that name exists
    TARN_CLIENT_ERROR_SDK_40 = -40,
    TARN_CLIENT_ERROR_SDK_41 = -41,
    TARN_CLIENT_ERROR_SDK_42 = -42,
    TARN_CLIENT_ERROR_SDK_43 = -43,
    TARN_CLIENT_ERROR_SDK_44 = -44,
    TARN_CLIENT_ERROR_DEVICE_FULL = -100, // the device list holds 1000 devices
    TARN_CLIENT_ERROR_SDK_101 = -101,
    TARN_CLIENT_ERROR_SDK_128 = -128,
};
