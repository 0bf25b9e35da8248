#pragma once

// The alarm-linkage document, "alarmlink.xml": for each alarm source (a
// device channel) and each alarm kind, what happens when that alarm comes.
//
//   <AlarmLink>
//     <AlarmDevice DevID="" Channel="" ChannelType="">        one per source, in key order
//       <MotionDetecet AlarmRecord="" TimeBefore="" TimeAfter="" Emap="" Capture="" Sound="">
//         <Policy DevID="" Channel="" window="" Prepoint="" stayTime="" Decoder="" DecoderChanner=""/>
//       </MotionDetecet>                                     then VideoLost, AlarmSensor, VideoShelter
//
// The names are the file's own, misspellings included. Numbers are decimal;
// they are read as 32-bit signed values and then taken at the field's width.
// The per-kind global settings (XMLAlarmGlobal) live only in memory.
//
// Not locked: one thread at a time, the owner serialises access. No
// exception leaves these classes; failures are TarnXmlResult codes.

#include "TarnExport.h"
#include "XMLAlarmType.h"
#include "XmlResult.h"
#include "detail/XmlWalk.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TiXmlDocument;

// One alarm source with its alarm kinds, one node per kind code.
class TARN_EXPORT XMLAlarmSource {
public:
    XMLAlarmSource(std::uint64_t devId, int channel, int channelType);
    XMLAlarmSource(const XMLAlarmSource& other);
    XMLAlarmSource& operator=(const XMLAlarmSource& other);
    ~XMLAlarmSource();

    bool isTypeExist(short type) const;
    XMLAlarmType* getAlarmType(short type); // null when the source has none of that kind
    // A new XMLAlarmType(type), replacing (and freeing) an earlier node of that kind.
    XMLAlarmType* addAlarmType(short type);
    int delAlarmType(short type); // 0, or -1 when there is none
    void clearAlarmType();

    // Sets the three fields; the key under which a document holds the source stays.
    void setSourceInfo(std::uint64_t devId, int channel, int channelType);

    // Takes over the other's fields and a copy of each node: -1 for none, else 0.
    int copy(const XMLAlarmSource* other);
    XMLAlarmSource* clone() const; // freed by the caller with delete

    std::uint64_t DevID;
    std::int16_t Channel;
    std::int16_t ChannelType;

private:
    std::map<short, XMLAlarmType> m_types;
};

// Global settings of one alarm kind; kept in memory only.
struct TARN_EXPORT XMLAlarmGlobal {
    std::uint16_t Type = 0;
    std::uint16_t Enable = 0;
    std::uint16_t Sound = 0;
    char SoundPath[256] = {};
    std::uint16_t Capture = 0;
};

class TARN_EXPORT XMLAlarmLink {
public:
    XMLAlarmLink();
    XMLAlarmLink(const XMLAlarmLink&) = delete;
    XMLAlarmLink& operator=(const XMLAlarmLink&) = delete;
    ~XMLAlarmLink();

    // 0; -101 without a path (or one over 255 bytes); -102 when the file
    // cannot be read or parsed, the document then unchanged. Otherwise the
    // sources are replaced by the file's (the global settings stay) and the
    // result is parseXmlInside's: -201 without the root, -401 for a missing
    // attribute, the sources read before it staying.
    int loadFile(const char* path);
    // 0; -101 without a fitting path; -102 when writing fails, the old file
    // then unchanged. The file is replaced atomically.
    int saveFile(const char* path);
    int parseXmlInside(TiXmlDocument& document);
    int packetXmlInside(TiXmlDocument& document); // 0

    void clearSources();
    void clearGlobalSet();

    // A new source under its key, replacing (and freeing) one with that key.
    XMLAlarmSource* addSource(std::uint64_t devId, int channel, int channelType);
    // Takes ownership and puts the source under its key, replacing (and
    // freeing) another one there. -1 for none, else 0. A source the document
    // already owns is not freed: it only moves to its current key.
    int addSource(XMLAlarmSource* source);

    bool isSourceExist(std::uint64_t devId, int channel, int channelType) const;
    XMLAlarmSource* getSource(std::uint64_t devId, int channel, int channelType) const;
    int delSource(std::uint64_t devId, int channel, int channelType); // 0, or -1 when none

    // Walk in key order: null for an empty document or at the end. Removing a
    // source during the walk does not disturb it.
    XMLAlarmSource* getFirstSource();
    XMLAlarmSource* getNextSource();

    XMLAlarmGlobal* addAlarmGlobal(int type); // new and zeroed, replacing an earlier one
    XMLAlarmGlobal* getAlarmGlobal(int type);
    int DelAlarmGlobal(int type); // 0, or -1 when none

    // Replaces this document's sources and global settings by copies of the
    // other's sources (its global settings are not taken over): -1 for none,
    // else 0. Copying a document onto itself changes nothing.
    int copy(const XMLAlarmLink* other);
    XMLAlarmLink* clone() const; // freed by the caller with delete

private:
    using Sources = std::map<std::string, std::unique_ptr<XMLAlarmSource>>;

    Sources m_sources;
    tarn::xml::Walk<Sources> m_walk{m_sources};
    std::map<int, XMLAlarmGlobal> m_globals;
};
