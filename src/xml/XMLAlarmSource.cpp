#include "xml/XMLAlarmLink.h"

XMLAlarmSource::XMLAlarmSource(std::uint64_t devId, int channel, int channelType)
{
    setSourceInfo(devId, channel, channelType);
}

XMLAlarmSource::XMLAlarmSource(const XMLAlarmSource& other) = default;
XMLAlarmSource& XMLAlarmSource::operator=(const XMLAlarmSource& other) = default;
XMLAlarmSource::~XMLAlarmSource() = default;

bool XMLAlarmSource::isTypeExist(short type) const { return m_types.contains(type); }

XMLAlarmType* XMLAlarmSource::getAlarmType(short type)
{
    const auto found = m_types.find(type);
    return found == m_types.end() ? nullptr : &found->second;
}

XMLAlarmType* XMLAlarmSource::addAlarmType(short type)
{
    return &m_types.insert_or_assign(type, XMLAlarmType(type)).first->second;
}

int XMLAlarmSource::delAlarmType(short type)
{
    return m_types.erase(type) == 0 ? TARN_XML_NOT_FOUND : TARN_XML_OK;
}

void XMLAlarmSource::clearAlarmType() { m_types.clear(); }

void XMLAlarmSource::setSourceInfo(std::uint64_t devId, int channel, int channelType)
{
    DevID = devId;
    Channel = static_cast<std::int16_t>(channel);
    ChannelType = static_cast<std::int16_t>(channelType);
}

int XMLAlarmSource::copy(const XMLAlarmSource* other)
{
    if (other == nullptr)
        return TARN_XML_NOT_FOUND;
    *this = *other;
    return TARN_XML_OK;
}

XMLAlarmSource* XMLAlarmSource::clone() const { return new XMLAlarmSource(*this); }
