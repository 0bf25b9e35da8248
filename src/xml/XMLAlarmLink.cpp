#include "xml/XMLAlarmLink.h"

#include "xml/detail/XmlAttributes.h"
#include "xml/detail/XmlFile.h"

#include <array>

using namespace tarn::xml;

namespace {

constexpr const char* kRoot = "AlarmLink";
constexpr const char* kSourceElement = "AlarmDevice";
constexpr const char* kPolicyElement = "Policy";

struct KindElement {
    short code;
    const char* name;
};

// The kinds in the order a source's elements are written and read.
constexpr std::array<KindElement, 4> kKinds{{
    {XML_ALARM_MOTION, "MotionDetecet"},
    {XML_ALARM_VIDEO_LOST, "VideoLost"},
    {XML_ALARM_SENSOR, "AlarmSensor"},
    {XML_ALARM_VIDEO_SHELTER, "VideoShelter"},
}};

constexpr std::array kSourceAttributes{
    numberAttribute<&XMLAlarmSource::DevID, Notation::Unsigned>("DevID"),
    numberAttribute<&XMLAlarmSource::Channel>("Channel"),
    numberAttribute<&XMLAlarmSource::ChannelType>("ChannelType"),
};

constexpr std::array kKindAttributes{
    numberAttribute<&XMLAlarmType::AlarmRecord>("AlarmRecord"),
    numberAttribute<&XMLAlarmType::TimeBefore>("TimeBefore"),
    numberAttribute<&XMLAlarmType::TimeAfter>("TimeAfter"),
    numberAttribute<&XMLAlarmType::Emap>("Emap"),
    numberAttribute<&XMLAlarmType::Capture>("Capture"),
    numberAttribute<&XMLAlarmType::Sound>("Sound"),
};

constexpr std::array kPolicyAttributes{
    numberAttribute<&XMLAlarmPolicy::DevID, Notation::Unsigned>("DevID"),
    numberAttribute<&XMLAlarmPolicy::Channel>("Channel"),
    numberAttribute<&XMLAlarmPolicy::window>("window"),
    numberAttribute<&XMLAlarmPolicy::Prepoint>("Prepoint"),
    numberAttribute<&XMLAlarmPolicy::stayTime>("stayTime"),
    numberAttribute<&XMLAlarmPolicy::Decoder, Notation::Unsigned>("Decoder"),
    numberAttribute<&XMLAlarmPolicy::DecoderChanner>("DecoderChanner"),
};

// "device:channel:channelType", the channel numbers at the width a source
// keeps them, so that every look-up with the same arguments finds the source.
std::string sourceKey(std::uint64_t devId, int channel, int channelType)
{
    return std::to_string(devId) + ':' + std::to_string(static_cast<std::int16_t>(channel)) + ':'
        + std::to_string(static_cast<std::int16_t>(channelType));
}

std::string sourceKey(const XMLAlarmSource& source)
{
    return sourceKey(source.DevID, source.Channel, source.ChannelType);
}

// Reads one kind element and its policies into the node.
int readKind(const TiXmlElement& element, XMLAlarmType& kind)
{
    if (readAttributes<XMLAlarmType>(element, kKindAttributes, kind) != nullptr)
        return TARN_XML_ERROR_NUMBER;
    for (const TiXmlElement& policyElement : children(element, kPolicyElement)) {
        XMLAlarmPolicy policy;
        if (readAttributes<XMLAlarmPolicy>(policyElement, kPolicyAttributes, policy) != nullptr)
            return TARN_XML_ERROR_NUMBER;
        kind.addPolicy(policy);
    }
    return TARN_XML_OK;
}

void writeKind(TiXmlElement& sourceElement, const char* name, const XMLAlarmType& kind)
{
    TiXmlElement& element = appendElement(sourceElement, name);
    writeAttributes<XMLAlarmType>(element, kKindAttributes, kind);
    for (const XMLAlarmPolicy& policy : kind.policies())
        writeAttributes<XMLAlarmPolicy>(appendElement(element, kPolicyElement), kPolicyAttributes, policy);
}

} // namespace

XMLAlarmLink::XMLAlarmLink() = default;
XMLAlarmLink::~XMLAlarmLink() = default;

int XMLAlarmLink::loadFile(const char* path)
{
    return loadObject(path, *this, [this] { clearSources(); });
}

int XMLAlarmLink::saveFile(const char* path) { return saveObject(path, *this); }

int XMLAlarmLink::parseXmlInside(TiXmlDocument& document)
{
    const TiXmlElement* root = document.FirstChildElement(kRoot);
    if (root == nullptr)
        return TARN_XML_ERROR_ROOT;
    for (const TiXmlElement& sourceElement : children(*root, kSourceElement)) {
        XMLAlarmSource read(0, 0, 0);
        if (readAttributes<XMLAlarmSource>(sourceElement, kSourceAttributes, read) != nullptr)
            return TARN_XML_ERROR_NUMBER;
        XMLAlarmSource* source = addSource(read.DevID, read.Channel, read.ChannelType);
        for (const KindElement& kind : kKinds) {
            const TiXmlElement* kindElement = sourceElement.FirstChildElement(kind.name);
            if (kindElement == nullptr)
                continue;
            if (const int result = readKind(*kindElement, *source->addAlarmType(kind.code));
                result != TARN_XML_OK)
                return result;
        }
    }
    return TARN_XML_OK;
}

int XMLAlarmLink::packetXmlInside(TiXmlDocument& document)
{
    TiXmlElement& root = appendRoot(document, kRoot);
    for (const auto& [key, source] : m_sources) {
        TiXmlElement& sourceElement = appendElement(root, kSourceElement);
        writeAttributes<XMLAlarmSource>(sourceElement, kSourceAttributes, *source);
        for (const KindElement& kind : kKinds) {
            if (const XMLAlarmType* node = source->getAlarmType(kind.code))
                writeKind(sourceElement, kind.name, *node);
        }
    }
    return TARN_XML_OK;
}

void XMLAlarmLink::clearSources() { m_walk.clear(); }

void XMLAlarmLink::clearGlobalSet() { m_globals.clear(); }

XMLAlarmSource* XMLAlarmLink::addSource(std::uint64_t devId, int channel, int channelType)
{
    auto& slot = m_sources[sourceKey(devId, channel, channelType)];
    slot = std::make_unique<XMLAlarmSource>(devId, channel, channelType);
    return slot.get();
}

int XMLAlarmLink::addSource(XMLAlarmSource* source)
{
    if (source == nullptr)
        return TARN_XML_NOT_FOUND;
    const std::string key = sourceKey(*source);
    if (const auto same = m_sources.find(key); same != m_sources.end() && same->second.get() == source)
        return TARN_XML_OK;
    std::unique_ptr<XMLAlarmSource> owned;
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        if (it->second.get() == source) {
            owned = std::move(it->second);
            m_walk.erase(it);
            break;
        }
    }
    if (!owned)
        owned.reset(source);
    m_sources[key] = std::move(owned);
    return TARN_XML_OK;
}

bool XMLAlarmLink::isSourceExist(std::uint64_t devId, int channel, int channelType) const
{
    return getSource(devId, channel, channelType) != nullptr;
}

XMLAlarmSource* XMLAlarmLink::getSource(std::uint64_t devId, int channel, int channelType) const
{
    const auto found = m_sources.find(sourceKey(devId, channel, channelType));
    return found == m_sources.end() ? nullptr : found->second.get();
}

int XMLAlarmLink::delSource(std::uint64_t devId, int channel, int channelType)
{
    const auto found = m_sources.find(sourceKey(devId, channel, channelType));
    if (found == m_sources.end())
        return TARN_XML_NOT_FOUND;
    m_walk.erase(found);
    return TARN_XML_OK;
}

XMLAlarmSource* XMLAlarmLink::getFirstSource()
{
    const auto at = m_walk.first();
    return at == m_sources.end() ? nullptr : at->second.get();
}

XMLAlarmSource* XMLAlarmLink::getNextSource()
{
    const auto at = m_walk.advance();
    return at == m_sources.end() ? nullptr : at->second.get();
}

XMLAlarmGlobal* XMLAlarmLink::addAlarmGlobal(int type)
{
    XMLAlarmGlobal& global = m_globals[type] = XMLAlarmGlobal{};
    global.Type = static_cast<std::uint16_t>(type);
    return &global;
}

XMLAlarmGlobal* XMLAlarmLink::getAlarmGlobal(int type)
{
    const auto found = m_globals.find(type);
    return found == m_globals.end() ? nullptr : &found->second;
}

int XMLAlarmLink::DelAlarmGlobal(int type)
{
    return m_globals.erase(type) == 0 ? TARN_XML_NOT_FOUND : TARN_XML_OK;
}

int XMLAlarmLink::copy(const XMLAlarmLink* other)
{
    if (other == nullptr)
        return TARN_XML_NOT_FOUND;
    if (other == this)
        return TARN_XML_OK;
    clearSources();
    clearGlobalSet();
    for (const auto& [key, source] : other->m_sources)
        m_sources.emplace(key, std::make_unique<XMLAlarmSource>(*source));
    return TARN_XML_OK;
}

XMLAlarmLink* XMLAlarmLink::clone() const
{
    auto* copied = new XMLAlarmLink;
    copied->copy(this);
    return copied;
}
