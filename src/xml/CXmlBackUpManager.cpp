#include "xml/CXmlBackUpManager.h"

#include "xml/detail/XmlAttributes.h"
#include "xml/detail/XmlFile.h"
#include "xml/detail/XmlLists.h"

#include <array>

using namespace tarn::xml;

namespace {

constexpr const char* kRoot = "BackupManager";
constexpr const char* kMainElement = "Maininfo";
constexpr const char* kDiskElement = "Disk";
constexpr const char* kChannelsElement = "ChannelS";
constexpr const char* kChannelElement = "Channel";

constexpr std::array kMainAttributes{
    textAttribute<&CXmlBackUpManager::Name>("Name", Absent::Keep),
    numberAttribute<&CXmlBackUpManager::PacketTime>("PacketTime", Absent::Zero),
    numberAttribute<&CXmlBackUpManager::Cover>("Cover", Absent::Zero),
    numberAttribute<&CXmlBackUpManager::Reservetime>("Reservetime", Absent::Zero),
    numberAttribute<&CXmlBackUpManager::Linkpackettime>("Linkpackettime", Absent::Zero),
};

constexpr std::array kDiskAttributes{
    numberAttribute<&CXmlBackupDisk::Diskid>("Diskid", Absent::Zero),
};

constexpr std::array kChannelAttributes{
    numberAttribute<&CXmlBackupChannel::DevID>("DevID", Absent::Zero),
    numberAttribute<&CXmlBackupChannel::ChannelNo>("ChannelNo", Absent::Zero),
    textAttribute<&CXmlBackupChannel::Name>("Name"),
    numberAttribute<&CXmlBackupChannel::channeltype>("channeltype", Absent::Zero),
};

} // namespace

CXmlBackupChannel::CXmlBackupChannel(int devId, int channelNo, const char* name, int channelType)
    : channeltype(channelType)
    , DevID(devId)
    , ChannelNo(channelNo)
{
    copyText(Name, name);
}

CXmlBackupChannel::~CXmlBackupChannel() = default;

CXmlBackupDisk::CXmlBackupDisk(int diskId)
    : Diskid(diskId)
{
}

CXmlBackupDisk::~CXmlBackupDisk() = default;

CXmlBackUpManager::CXmlBackUpManager() = default;
CXmlBackUpManager::~CXmlBackUpManager() = default;

int CXmlBackUpManager::loadFile(const char* path)
{
    return loadObjectKeepingPath(path, m_path, *this, [this] {
        clearChannels();
        clearDisks();
    });
}

int CXmlBackUpManager::saveFile() { return saveObjectToKeptPath(m_path, *this); }

int CXmlBackUpManager::parseXmlInside(TiXmlDocument& document)
{
    const TiXmlElement* root = document.FirstChildElement(kRoot);
    if (root == nullptr)
        return TARN_XML_ERROR_ROOT;
    if (const TiXmlElement* main = root->FirstChildElement(kMainElement)) {
        readAttributes<CXmlBackUpManager>(*main, kMainAttributes, *this);
        for (const TiXmlElement& diskElement : children(*main, kDiskElement))
            readAttributes<CXmlBackupDisk>(diskElement, kDiskAttributes, *appendObject(m_disks));
    }
    if (const TiXmlElement* channels = root->FirstChildElement(kChannelsElement)) {
        for (const TiXmlElement& channelElement : children(*channels, kChannelElement)) {
            auto channel = std::make_unique<CXmlBackupChannel>(0, 0, "", 0);
            if (readAttributes<CXmlBackupChannel>(channelElement, kChannelAttributes, *channel) != nullptr)
                return TARN_XML_ERROR_ATTRIBUTE;
            m_channels.push_back(std::move(channel));
        }
    }
    return TARN_XML_OK;
}

int CXmlBackUpManager::packetXmlInside(TiXmlDocument& document)
{
    TiXmlElement& root = appendRoot(document, kRoot);
    TiXmlElement& main = appendElement(root, kMainElement);
    writeAttributes<CXmlBackUpManager>(main, kMainAttributes, *this);
    for (const auto& disk : m_disks)
        writeAttributes<CXmlBackupDisk>(appendElement(main, kDiskElement), kDiskAttributes, *disk);
    if (!m_channels.empty()) {
        TiXmlElement& channels = appendElement(root, kChannelsElement);
        for (const auto& channel : m_channels)
            writeAttributes<CXmlBackupChannel>(
                appendElement(channels, kChannelElement), kChannelAttributes, *channel);
    }
    return TARN_XML_OK;
}

void CXmlBackUpManager::clearChannels() { m_channelWalk.clear(); }

void CXmlBackUpManager::clearDisks() { m_diskWalk.clear(); }

CXmlBackupChannel* CXmlBackUpManager::addChannel(int devId, int channelNo, const char* name, int channelType)
{
    return appendObject(m_channels, devId, channelNo, name, channelType);
}

bool CXmlBackUpManager::isChannelExist(int devId, int channelNo) const
{
    return findObject(m_channels, [&](const CXmlBackupChannel& channel) {
        return channel.DevID == devId && channel.ChannelNo == channelNo;
    }) != nullptr;
}

CXmlBackupDisk* CXmlBackUpManager::addDisk(int diskId) { return appendObject(m_disks, diskId); }

bool CXmlBackUpManager::isDiskExist(int diskId) const
{
    return findObject(m_disks, [&](const CXmlBackupDisk& disk) { return disk.Diskid == diskId; }) != nullptr;
}

int CXmlBackUpManager::deleteDisk(int diskId)
{
    const auto found = std::find_if(
        m_disks.begin(), m_disks.end(), [&](const auto& disk) { return disk->Diskid == diskId; });
    if (found != m_disks.end())
        m_diskWalk.erase(found);
    return TARN_XML_OK;
}

CXmlBackupChannel* CXmlBackUpManager::firstChannel() { return objectAt(m_channels, m_channelWalk.first()); }

CXmlBackupChannel* CXmlBackUpManager::nextChannel() { return objectAt(m_channels, m_channelWalk.advance()); }

CXmlBackupDisk* CXmlBackUpManager::firstDisk() { return objectAt(m_disks, m_diskWalk.first()); }

CXmlBackupDisk* CXmlBackUpManager::nextDisk() { return objectAt(m_disks, m_diskWalk.advance()); }
