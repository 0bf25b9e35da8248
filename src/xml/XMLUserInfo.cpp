#include "xml/XMLUserInfo.h"

#include "xml/detail/XmlAttributes.h"
#include "xml/detail/XmlFile.h"
#include "xml/detail/XmlLists.h"

#include <array>
#include <cstring>

using namespace tarn::xml;

namespace {

constexpr const char* kRoot = "Userinfo";
constexpr const char* kDeviceElement = "UserDevice";

// The root's attributes are written texts first, then numbers; a missing
// text is told apart from a missing number, so the two are kept apart.
constexpr std::array kUserTexts{
    textAttribute<&XMLUserInfo::UserName>("UserName"),
    textAttribute<&XMLUserInfo::PicturePath>("PicturePath"),
    textAttribute<&XMLUserInfo::UserPhone>("UserPhone"),
    textAttribute<&XMLUserInfo::UserPassword>("UserPassword"),
};

constexpr std::array kUserNumbers{
    numberAttribute<&XMLUserInfo::UserID, Notation::Unsigned>("UserID"),
    numberAttribute<&XMLUserInfo::UserType>("UserType"),
    numberAttribute<&XMLUserInfo::UserPower>("UserPower"),
};

constexpr std::array kDeviceTexts{
    textAttribute<&XMLUserDevice::DeviceName>("DeviceName"),
    textAttribute<&XMLUserDevice::DeviceIP>("DeviceIP"),
};

constexpr std::array kDeviceNumbers{
    numberAttribute<&XMLUserDevice::DeviceType>("DeviceType"),
    numberAttribute<&XMLUserDevice::DevicePort>("DevicePort"),
};

// Reads a record whose texts and numbers are reported apart: -402 when a
// text is missing (nothing is stored), -401 when a number is (the numbers
// before it are stored), else 0 with every field stored.
template <class Record, std::size_t Texts, std::size_t Numbers>
int readTextsAndNumbers(const TiXmlElement& element, const std::array<AttributeRow<Record>, Texts>& texts,
    const std::array<AttributeRow<Record>, Numbers>& numbers, Record& record)
{
    if (firstAbsent<Record>(element, texts) != nullptr)
        return TARN_XML_ERROR_TEXT;
    if (readAttributes<Record>(element, numbers, record) != nullptr)
        return TARN_XML_ERROR_NUMBER;
    readAttributes<Record>(element, texts, record);
    return TARN_XML_OK;
}

template <class Record, std::size_t Texts, std::size_t Numbers>
void writeTextsAndNumbers(TiXmlElement& element, const std::array<AttributeRow<Record>, Texts>& texts,
    const std::array<AttributeRow<Record>, Numbers>& numbers, const Record& record)
{
    writeAttributes<Record>(element, texts, record);
    writeAttributes<Record>(element, numbers, record);
}

template <class Devices> auto findDevice(Devices& devices, const char* address)
{
    return std::find_if(devices.begin(), devices.end(), [&](const XMLUserDevice& device) {
        return address != nullptr && std::strncmp(device.DeviceIP, address, sizeof device.DeviceIP) == 0;
    });
}

} // namespace

XMLUserInfo::XMLUserInfo() = default;

XMLUserInfo::XMLUserInfo(const XMLUserInfo& other) { *this = other; }

XMLUserInfo& XMLUserInfo::operator=(const XMLUserInfo& other)
{
    if (this != &other) {
        UserID = other.UserID;
        std::memcpy(UserName, other.UserName, sizeof UserName);
        std::memcpy(UserPassword, other.UserPassword, sizeof UserPassword);
        std::memcpy(PicturePath, other.PicturePath, sizeof PicturePath);
        std::memcpy(UserPhone, other.UserPhone, sizeof UserPhone);
        UserType = other.UserType;
        UserPower = other.UserPower;
        m_devices = other.m_devices;
        m_walk.reset();
    }
    return *this;
}

XMLUserInfo::~XMLUserInfo() = default;

int XMLUserInfo::loadFile(const char* path)
{
    return loadObject(path, *this, [this] { ClearDevice(); });
}

int XMLUserInfo::saveFile(const char* path) { return saveObject(path, *this, FileAccess::OwnerOnly); }

int XMLUserInfo::parseXmlInside(TiXmlDocument& document)
{
    const TiXmlElement* root = document.FirstChildElement(kRoot);
    if (root == nullptr)
        return TARN_XML_ERROR_ROOT;
    if (const int result = readTextsAndNumbers(*root, kUserTexts, kUserNumbers, *this); result != TARN_XML_OK)
        return result;
    for (const TiXmlElement& deviceElement : children(*root, kDeviceElement)) {
        XMLUserDevice device;
        if (const int result = readTextsAndNumbers(deviceElement, kDeviceTexts, kDeviceNumbers, device);
            result != TARN_XML_OK)
            return result;
        m_devices.push_back(device);
    }
    return TARN_XML_OK;
}

int XMLUserInfo::packetXmlInside(TiXmlDocument& document)
{
    TiXmlElement& root = appendRoot(document, kRoot);
    writeTextsAndNumbers(root, kUserTexts, kUserNumbers, *this);
    for (const XMLUserDevice& device : m_devices)
        writeTextsAndNumbers(appendElement(root, kDeviceElement), kDeviceTexts, kDeviceNumbers, device);
    return TARN_XML_OK;
}

int XMLUserInfo::ClearDevice()
{
    m_walk.clear();
    return TARN_XML_OK;
}

bool XMLUserInfo::IsDeviceExist(const char* address) const
{
    return findDevice(m_devices, address) != m_devices.end();
}

int XMLUserInfo::AddDevice(const XMLUserDevice& device)
{
    if (IsDeviceExist(device.DeviceIP))
        return TARN_XML_NOT_FOUND;
    m_devices.push_back(device);
    return TARN_XML_OK;
}

int XMLUserInfo::UpDateDevice(const XMLUserDevice& /*device*/) { return TARN_XML_NOT_FOUND; }

int XMLUserInfo::DelDevice(const char* address)
{
    const auto found = findDevice(m_devices, address);
    if (found == m_devices.end())
        return TARN_XML_NOT_FOUND;
    m_walk.erase(found);
    return TARN_XML_OK;
}

int XMLUserInfo::FirstDevice(XMLUserDevice& out) { return copyAt(m_devices, m_walk.first(), out); }

int XMLUserInfo::NextDevice(XMLUserDevice& out) { return copyAt(m_devices, m_walk.advance(), out); }

int XMLUserInfo::copy(const XMLUserInfo* other)
{
    if (other == nullptr)
        return TARN_XML_NOT_FOUND;
    *this = *other;
    return TARN_XML_OK;
}

XMLUserInfo* XMLUserInfo::clone() const { return new XMLUserInfo(*this); }
