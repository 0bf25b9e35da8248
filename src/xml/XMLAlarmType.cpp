#include "xml/XMLAlarmType.h"

#include <algorithm>

namespace {

// The first policy of the device and channel; the channel is compared at the
// width the policy stores it.
template <class Policies> auto findPolicy(Policies& policies, std::uint64_t devId, int channel)
{
    const auto channel16 = static_cast<std::int16_t>(channel);
    return std::find_if(policies.begin(), policies.end(),
        [&](const XMLAlarmPolicy& policy) { return policy.DevID == devId && policy.Channel == channel16; });
}

} // namespace

XMLAlarmType::XMLAlarmType(short type)
    : Type(type)
{
}

XMLAlarmType::XMLAlarmType(const XMLAlarmType& other)
    : Type(other.Type)
    , Emap(other.Emap)
    , Capture(other.Capture)
    , Sound(other.Sound)
    , AlarmRecord(other.AlarmRecord)
    , TimeBefore(other.TimeBefore)
    , TimeAfter(other.TimeAfter)
    , m_policies(other.m_policies)
{
}

XMLAlarmType& XMLAlarmType::operator=(const XMLAlarmType& other)
{
    if (this != &other) {
        Type = other.Type;
        Emap = other.Emap;
        Capture = other.Capture;
        Sound = other.Sound;
        AlarmRecord = other.AlarmRecord;
        TimeBefore = other.TimeBefore;
        TimeAfter = other.TimeAfter;
        m_policies = other.m_policies;
        m_walk.reset();
    }
    return *this;
}

XMLAlarmType::~XMLAlarmType() = default;

int XMLAlarmType::addPolicy(const XMLAlarmPolicy& policy)
{
    m_policies.push_back(policy);
    return TARN_XML_OK;
}

bool XMLAlarmType::isPolicyExist(std::uint64_t devId, int channel) const
{
    return findPolicy(m_policies, devId, channel) != m_policies.end();
}

int XMLAlarmType::getPolicy(std::uint64_t devId, int channel, XMLAlarmPolicy& out) const
{
    const auto found = findPolicy(m_policies, devId, channel);
    if (found == m_policies.end())
        return TARN_XML_NOT_FOUND;
    out = *found;
    return TARN_XML_OK;
}

int XMLAlarmType::updatePolicy(std::uint64_t devId, int channel, const XMLAlarmPolicy& policy)
{
    const auto found = findPolicy(m_policies, devId, channel);
    if (found == m_policies.end())
        return TARN_XML_NOT_FOUND;
    *found = policy;
    return TARN_XML_OK;
}

int XMLAlarmType::delPolicy(std::uint64_t devId, int channel)
{
    const auto found = findPolicy(m_policies, devId, channel);
    if (found == m_policies.end())
        return TARN_XML_NOT_FOUND;
    m_walk.erase(found);
    return TARN_XML_OK;
}

int XMLAlarmType::firstPolicy(XMLAlarmPolicy& out)
{
    return tarn::xml::copyAt(m_policies, m_walk.first(), out);
}

int XMLAlarmType::nextPolicy(XMLAlarmPolicy& out)
{
    return tarn::xml::copyAt(m_policies, m_walk.advance(), out);
}

bool XMLAlarmType::isEmpty() const { return m_policies.empty(); }

void XMLAlarmType::clearPolicys() { m_walk.clear(); }

int XMLAlarmType::copy(const XMLAlarmType* other)
{
    if (other == nullptr)
        return TARN_XML_NOT_FOUND;
    *this = *other;
    return TARN_XML_OK;
}

XMLAlarmType* XMLAlarmType::clone() const { return new XMLAlarmType(*this); }
