#pragma once

// The settings of one alarm kind of one alarm source, with the channels it
// links to. A self-contained value: copies (copy construction, assignment,
// copy(), clone()) share nothing with the node they copy, so a handler may keep a
// clone after the document changes or is freed.

#include "TarnExport.h"
#include "XmlResult.h"
#include "detail/XmlWalk.h"

#include <cstdint>
#include <list>

// Alarm kinds: the type code of an XMLAlarmType and its element in the file.
enum XMLAlarmKind : short {
    XML_ALARM_SENSOR = 0,        // "AlarmSensor": alarm input
    XML_ALARM_MOTION = 1,        // "MotionDetecet": motion detection
    XML_ALARM_VIDEO_SHELTER = 2, // "VideoShelter": video blind
    XML_ALARM_VIDEO_LOST = 3,    // "VideoLost": video loss
};

// One linked channel: what to show where when the alarm comes. Told apart by
// (DevID, Channel). A new policy is all zero.
struct TARN_EXPORT XMLAlarmPolicy {
    std::uint64_t DevID = 0;         // device to show
    std::int16_t Channel = 0;        // its channel
    std::int16_t Prepoint = 0;       // preset to go to
    std::int16_t window = 0;         // window number
    std::int32_t stayTime = 0;       // how long to stay
    std::uint64_t Decoder = 0;       // decoder device
    std::int16_t DecoderChanner = 0; // decoder output channel
};

class TARN_EXPORT XMLAlarmType {
public:
    // A node of that kind: no flags, 10 before and 60 after, no policies.
    explicit XMLAlarmType(short type);
    XMLAlarmType(const XMLAlarmType& other);
    XMLAlarmType& operator=(const XMLAlarmType& other);
    ~XMLAlarmType();

    // Appends a copy, also when a policy of that device and channel exists. 0.
    int addPolicy(const XMLAlarmPolicy& policy);

    // The first policy of that device and channel (compared as 16 bits).
    bool isPolicyExist(std::uint64_t devId, int channel) const;
    int getPolicy(std::uint64_t devId, int channel, XMLAlarmPolicy& out) const;       // 0, or -1 when none
    int updatePolicy(std::uint64_t devId, int channel, const XMLAlarmPolicy& policy); // 0, or -1 when none
    int delPolicy(std::uint64_t devId, int channel);                                  // 0, or -1 when none

    // Walk in list order: 0 with a copy, -1 for an empty list or at the end.
    // Removing the policy under the walk does not disturb it.
    int firstPolicy(XMLAlarmPolicy& out);
    int nextPolicy(XMLAlarmPolicy& out);

    bool isEmpty() const;
    void clearPolicys();
    // The policies in list order, for reading without moving the walk.
    const std::list<XMLAlarmPolicy>& policies() const { return m_policies; }

    // Takes over the other's type, flags, times and policies: -1 for none, else 0.
    int copy(const XMLAlarmType* other);
    // A new node equal to this one; the caller frees it with delete.
    XMLAlarmType* clone() const;

    std::int16_t Type;
    std::int16_t Emap = 0;
    std::int16_t Capture = 0;
    std::int16_t Sound = 0;
    std::int16_t AlarmRecord = 0;
    std::int16_t TimeBefore = 10;
    std::int16_t TimeAfter = 60;

private:
    using Policies = std::list<XMLAlarmPolicy>;

    Policies m_policies;
    tarn::xml::Walk<Policies> m_walk{m_policies};
};
