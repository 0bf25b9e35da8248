#pragma once

// The backup-settings document, "backup.xml": general backup values, the
// disks to back up to and the channels to back up.
//
//   <BackupManager>
//     <Maininfo Name="" PacketTime="" Cover="" Reservetime="" Linkpackettime="">
//       <Disk Diskid=""/>                                        one per disk
//     </Maininfo>
//     <ChannelS>                                                 only with channels
//       <Channel DevID="" ChannelNo="" Name="" channeltype=""/>
//     </ChannelS>
//
// The library gives the values no meaning; it keeps and returns them. Every
// attribute is optional when read (absent numbers read as 0, an absent
// "Name" of "Maininfo" keeps the name) except a channel's "Name".
//
// Not locked: one thread at a time, the owner serialises access.

#include "TarnExport.h"
#include "XmlResult.h"
#include "detail/XmlWalk.h"

#include <list>
#include <memory>
#include <string>

class TiXmlDocument;

class TARN_EXPORT CXmlBackupChannel {
public:
    // The name is cut to 35 bytes.
    CXmlBackupChannel(int DevID, int ChannelNo, const char* Name, int channeltype);
    virtual ~CXmlBackupChannel();

    int channeltype;
    int DevID;
    int ChannelNo;
    char Name[36];
};

class TARN_EXPORT CXmlBackupDisk {
public:
    explicit CXmlBackupDisk(int diskId = 0);
    virtual ~CXmlBackupDisk();

    int Diskid;
};

class TARN_EXPORT CXmlBackUpManager {
public:
    CXmlBackUpManager();
    CXmlBackUpManager(const CXmlBackUpManager&) = delete;
    CXmlBackUpManager& operator=(const CXmlBackUpManager&) = delete;
    virtual ~CXmlBackUpManager();

    // -101 without a path (or one over 255 bytes), nothing changed. Otherwise
    // empties both lists and keeps the path for saveFile, then -102 when the
    // file cannot be read or parsed, else parseXmlInside's result: -201
    // without the root "BackupManager", -202 for a channel without "Name"
    // (the channels before it stay). The general values change only as read.
    int loadFile(const char* path);
    // Writes to the path of the last loadFile, replacing the file atomically:
    // 0; -101 when no load stored a path; -102 when writing fails (the old
    // file then unchanged).
    int saveFile();
    int parseXmlInside(TiXmlDocument& document);
    int packetXmlInside(TiXmlDocument& document); // 0

    void clearChannels();
    void clearDisks();

    CXmlBackupChannel* addChannel(int DevID, int ChannelNo, const char* Name, int channeltype); // appended
    bool isChannelExist(int DevID, int ChannelNo) const;
    CXmlBackupDisk* addDisk(int Diskid); // appended
    bool isDiskExist(int Diskid) const;
    int deleteDisk(int Diskid); // 0, also when no disk has the id

    // Walks in list order: null for an empty list or at the end. Removing an
    // element during a walk does not disturb it.
    CXmlBackupChannel* firstChannel();
    CXmlBackupChannel* nextChannel();
    CXmlBackupDisk* firstDisk();
    CXmlBackupDisk* nextDisk();

    int PacketTime = 15;
    bool Cover = false;
    int Linkpackettime = 1;
    int Reservetime = 5;
    char Name[256] = {};

private:
    using Channels = std::list<std::unique_ptr<CXmlBackupChannel>>;
    using Disks = std::list<std::unique_ptr<CXmlBackupDisk>>;

    Channels m_channels;
    tarn::xml::Walk<Channels> m_channelWalk{m_channels};
    std::string m_path;
    Disks m_disks;
    tarn::xml::Walk<Disks> m_diskWalk{m_disks};
};
