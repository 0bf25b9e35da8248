#include "xml/XMLDeviceInfo.h"

#include "xml/detail/DeviceAttributes.h"
#include "xml/detail/XmlAttributes.h"
#include "xml/detail/XmlFile.h"
#include "xml/detail/XmlNames.h"

using namespace tarn::xml;

namespace {

constexpr const char* kRoot = "DeviceInfo";
constexpr const char* kGlobalElement = "GlobalID";
constexpr const char* kGlobalAttribute = "ID";
constexpr const char* kDeviceElement = "Device";

TiXmlElement* nextDevice(TiXmlElement* device) { return device->NextSiblingElement(kDeviceElement); }

} // namespace

XMLDeviceInfo::XMLDeviceInfo(std::chrono::milliseconds tick)
    : m_tick(tick)
{
}

int XMLDeviceInfo::loadFile(const char* path)
{
    if (!pathFits(path))
        return TARN_XML_ERROR_PATH;
    auto loaded = std::make_unique<TiXmlDocument>();
    const int result = loadDocument(path, *loaded);
    std::lock_guard lock(m_mutex);
    m_path = path;
    m_cursor = nullptr;
    if (result == TARN_XML_OK)
        m_document = std::move(loaded);
    else
        m_document.reset();
    return result;
}

TiXmlDocument& XMLDeviceInfo::document()
{
    if (!m_document)
        m_document = std::make_unique<TiXmlDocument>();
    return *m_document;
}

TiXmlElement* XMLDeviceInfo::root() const
{
    return m_document ? m_document->FirstChildElement(kRoot) : nullptr;
}

TiXmlElement* XMLDeviceInfo::globalIdElement() const
{
    TiXmlElement* top = root();
    return top ? top->FirstChildElement(kGlobalElement) : nullptr;
}

template <class Matches> TiXmlElement* XMLDeviceInfo::findDevice(Matches matches) const
{
    TiXmlElement* top = root();
    for (TiXmlElement* device = top ? top->FirstChildElement(kDeviceElement) : nullptr; device != nullptr;
         device = nextDevice(device)) {
        Tarn_DeviceInfo record = defaultDeviceRecord();
        if (readDevice(*device, record) == TARN_XML_OK && matches(record))
            return device;
    }
    return nullptr;
}

TiXmlElement* XMLDeviceInfo::FindXmlNode(int id, int kind)
{
    std::lock_guard lock(m_mutex);
    if (kind == XML_GLOBAL_ID_NODE)
        return globalIdElement();
    if (kind != XML_DEVICE_NODE)
        return nullptr;
    return findDevice([&](const Tarn_DeviceInfo& record) { return record.ID == id; });
}

TiXmlElement* XMLDeviceInfo::FindXmlNode(const char* address)
{
    std::lock_guard lock(m_mutex);
    if (address == nullptr)
        return nullptr;
    return findDevice([&](const Tarn_DeviceInfo& record) { return sameName(record.Address, address); });
}

int XMLDeviceInfo::ParaseDevinfo(const TiXmlElement* element, Tarn_DeviceInfo* record)
{
    if (element == nullptr || record == nullptr)
        return TARN_XML_NOT_FOUND;
    std::lock_guard lock(m_mutex);
    return readDevice(*element, *record);
}

int XMLDeviceInfo::PacketDevinfo(TiXmlElement* element, const Tarn_DeviceInfo* record)
{
    if (element == nullptr || record == nullptr)
        return TARN_XML_NOT_FOUND;
    std::lock_guard lock(m_mutex);
    writeDevice(*element, *record);
    return TARN_XML_OK;
}

TiXmlElement* XMLDeviceInfo::AddXmlDeviceNode(Tarn_DeviceInfo* record)
{
    if (record == nullptr)
        return nullptr;
    std::lock_guard lock(m_mutex);
    record->ID = m_globalId++;
    if (root() == nullptr)
        appendElement(appendRoot(document(), kRoot), kGlobalElement);
    TiXmlElement& device = appendElement(*root(), kDeviceElement);
    writeDevice(device, *record);
    setGlobalId(m_globalId);
    m_changed = true;
    return &device;
}

TiXmlElement* XMLDeviceInfo::UpDataXmlDeviceNode(int id, const Tarn_DeviceInfo* record)
{
    if (record == nullptr)
        return nullptr;
    std::lock_guard lock(m_mutex);
    TiXmlElement* device = findDevice([&](const Tarn_DeviceInfo& read) { return read.ID == id; });
    if (device != nullptr) {
        writeDevice(*device, *record);
        m_changed = true;
    }
    return device;
}

TiXmlElement* XMLDeviceInfo::setGlobalId(int id)
{
    TiXmlElement* top = root();
    if (top == nullptr)
        return nullptr;
    TiXmlElement* global = top->FirstChildElement(kGlobalElement);
    if (global == nullptr)
        global = &appendElement(*top, kGlobalElement);
    global->SetAttribute(kGlobalAttribute, id);
    return global;
}

TiXmlElement* XMLDeviceInfo::UpDateXmlGlobalIDNode(int id)
{
    std::lock_guard lock(m_mutex);
    TiXmlElement* global = setGlobalId(id);
    if (global != nullptr)
        m_changed = true;
    return global;
}

TiXmlElement* XMLDeviceInfo::AddXmlGlobalIDNode(int id)
{
    std::lock_guard lock(m_mutex);
    TiXmlElement* top = root();
    if (top == nullptr)
        top = &appendRoot(document(), kRoot);
    TiXmlElement& global = appendElement(*top, kGlobalElement);
    global.SetAttribute(kGlobalAttribute, id);
    return &global;
}

int XMLDeviceInfo::removeDevice(TiXmlElement* device)
{
    if (device == nullptr)
        return TARN_XML_NOT_FOUND;
    if (device == m_cursor)
        m_cursor = nextDevice(device);
    root()->RemoveChild(device);
    m_changed = true;
    return TARN_XML_OK;
}

int XMLDeviceInfo::DealXmlDeviceNode(int id)
{
    std::lock_guard lock(m_mutex);
    return removeDevice(findDevice([&](const Tarn_DeviceInfo& record) { return record.ID == id; }));
}

int XMLDeviceInfo::DealXmlDeviceNode(const char* address)
{
    if (address == nullptr)
        return TARN_XML_NOT_FOUND;
    std::lock_guard lock(m_mutex);
    return removeDevice(
        findDevice([&](const Tarn_DeviceInfo& record) { return sameName(record.Address, address); }));
}

void XMLDeviceInfo::ClearXml()
{
    std::lock_guard lock(m_mutex);
    if (m_document)
        m_document->Clear();
    m_cursor = nullptr;
}

int XMLDeviceInfo::readAt(TiXmlElement* device, Tarn_DeviceInfo* record)
{
    if (device == nullptr || record == nullptr)
        return TARN_XML_NOT_FOUND;
    readDevice(*device, *record);
    m_cursor = nextDevice(device);
    return TARN_XML_OK;
}

int XMLDeviceInfo::ReadFirstDeviceInfo(Tarn_DeviceInfo* record)
{
    std::lock_guard lock(m_mutex);
    TiXmlElement* top = root();
    m_cursor = nullptr;
    return readAt(top ? top->FirstChildElement(kDeviceElement) : nullptr, record);
}

int XMLDeviceInfo::ReadNextDeviceInfo(Tarn_DeviceInfo* record)
{
    std::lock_guard lock(m_mutex);
    return readAt(m_cursor, record);
}

int XMLDeviceInfo::ReadGlobalID(int* out)
{
    std::lock_guard lock(m_mutex);
    const TiXmlElement* global = globalIdElement();
    if (global == nullptr)
        return TARN_XML_NOT_FOUND;
    const char* id = global->Attribute(kGlobalAttribute);
    if (id == nullptr)
        return TARN_XML_ERROR_NUMBER;
    m_globalId = toInt32(id);
    if (out != nullptr)
        *out = m_globalId;
    return TARN_XML_OK;
}

bool XMLDeviceInfo::ISDeviceExistByName(const char* name)
{
    std::lock_guard lock(m_mutex);
    return name != nullptr
        && findDevice([&](const Tarn_DeviceInfo& record) { return sameName(record.Name, name); }) != nullptr;
}

bool XMLDeviceInfo::ISDeviceExistByIP(const char* address)
{
    std::lock_guard lock(m_mutex);
    return address != nullptr && findDevice([&](const Tarn_DeviceInfo& record) {
        return sameName(record.Address, address);
    }) != nullptr;
}

bool XMLDeviceInfo::ISDeviceExistByCloundID(const char* cloudId)
{
    std::lock_guard lock(m_mutex);
    return cloudId != nullptr && findDevice([&](const Tarn_DeviceInfo& record) {
        return sameName(record.CloudID, cloudId);
    }) != nullptr;
}
