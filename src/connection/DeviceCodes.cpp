#include "connection/DeviceCodes.h"

#include <QtEndian>

#include <array>
#include <cstddef>
#include <cstring>

namespace {

struct EventRow {
    int event;
    long code;
};

constexpr std::array kAlarmEvents{
    EventRow{5, AlarmVideoLoss},
    EventRow{1, AlarmInput},
    EventRow{2, AlarmInput},
    EventRow{3, AlarmInput},
    EventRow{4, AlarmMotion},
    EventRow{25, AlarmVideoAnalyse},
    EventRow{6, AlarmBlind},
    EventRow{12, AlarmDiskFull},
    EventRow{11, AlarmDiskError},
    EventRow{34, AlarmBlurCheck},
    EventRow{39, AlarmHumanDetect},
    EventRow{40, AlarmFaceDetect},
    EventRow{42, AlarmEvent42},
};

// The start of a device's alarm message: the event is all that is read.
struct AlarmMessageHead {
    qint32 before;
    qint32 event; // little-endian
};
static_assert(sizeof(AlarmMessageHead) == 8);
static_assert(offsetof(AlarmMessageHead, event) == 4);

struct LanguageRow {
    const char* name;
    int number;
};

constexpr std::array kLanguages{
    LanguageRow{"English", 0},
    LanguageRow{"SimpChinese", 1},
    LanguageRow{"TradChinese", 2},
    LanguageRow{"Italian", 3},
    LanguageRow{"Spanish", 4},
    LanguageRow{"Japanese", 5},
    LanguageRow{"Russian", 6},
    LanguageRow{"French", 7},
    LanguageRow{"German", 8},
    LanguageRow{"Portugal", 9},
    LanguageRow{"Turkey", 10},
    LanguageRow{"Poland", 11},
    LanguageRow{"Romanian", 12},
    LanguageRow{"Hungarian", 13},
    LanguageRow{"Suomi", 14},
    LanguageRow{"Korean", 16},
    LanguageRow{"Farsi", 17},
    LanguageRow{"Thai", 19},
    LanguageRow{"Greek", 20},
    LanguageRow{"Brazilian", 23},
    LanguageRow{"Portugues(Br)", 23},
    LanguageRow{"Hebrew", 24},
    LanguageRow{"Arabic", 26},
    LanguageRow{"Czech", 28},
    LanguageRow{"Bulgarian", 29},
};

} // namespace

std::optional<long> alarmCodeOfMessage(int type, const char* buffer, unsigned long length)
{
    if (type == DeviceMessageSecond)
        return AlarmSecondKind;
    if (type != DeviceMessageAlarm || buffer == nullptr || length < sizeof(AlarmMessageHead))
        return std::nullopt;
    AlarmMessageHead head{};
    std::memcpy(&head, buffer, sizeof head);
    const qint32 event = qFromLittleEndian(head.event);
    for (const EventRow& row : kAlarmEvents) {
        if (row.event == event)
            return row.code;
    }
    return AlarmOther;
}

int languageNumber(const QByteArray& name)
{
    for (const LanguageRow& row : kLanguages) {
        if (name == row.name)
            return row.number;
    }
    return 0;
}
