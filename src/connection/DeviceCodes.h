#pragma once

#include <QByteArray>

#include <optional>

// The tables that turn the device SDK's numbers into the library's. Any thread.

// Alarm codes handed to the alarm callback (the alarm types of the alarm
// settings and of host message type 8).
enum DeviceAlarmCode : long {
    AlarmVideoLoss = 0,
    AlarmInput = 1,
    AlarmMotion = 2,
    AlarmVideoAnalyse = 3,
    AlarmBlind = 4,
    AlarmDiskFull = 5,
    AlarmDiskError = 6,
    AlarmBlurCheck = 7,
    AlarmHumanDetect = 8,
    AlarmFaceDetect = 9,
    AlarmEvent42 = 11,
    AlarmSecondKind = 12, // every message of the SDK's second message type
    AlarmOther = 13,      // any event number without a row
};

// The SDK message types that carry alarms.
enum DeviceMessageType : int {
    DeviceMessageAlarm = 1,  // the buffer is the device's alarm record
    DeviceMessageSecond = 2, // a second kind, whatever the buffer holds
};

// The alarm code of a device message, or nothing for a message that is not
// an alarm. The event number is the record's second 32-bit little-endian
// word; an alarm record too short to hold it is dropped.
std::optional<long> alarmCodeOfMessage(int type, const char* buffer, unsigned long length);

// The device's number of a client language name (case-sensitive); 0
// (English) for a name without a row or no name.
int languageNumber(const QByteArray& name);
